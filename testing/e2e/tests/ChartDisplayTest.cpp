// The K-line as a user opens it in quoteterm under scripts/run on a real X
// display: a stock of the report, Enter for its trend and F5 for its K-line,
// which shows MA over the bars with VOL and MACD below, their values those of
// the bar under the cross as the arrow keys move it; after the close its
// figures are the market's with today's bar. The titles and drawn texts are
// read from the frame's window tree (QTERM_WINDOW_TREE), the cross from the
// screen, the market's figures from its truth.
#include <gtest/gtest.h>

#include <chrono>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <thread>
#include <sstream>
#include <string>
#include <vector>

#include "QuoteMarket.h"
#include "RealDisplay.h"
#include "TempInstall.h"
#include "Truth.h"
#include "WindowTree.h"

namespace fs = std::filesystem;
using e2e::RealDisplay;
using e2e::TerminalRun;
using e2e::WaitUntil;

namespace {

// The shown views and the title lines that follow each.
struct T_View {
  int id = 0;
  bool front = false;
  int left = 0, top = 0, right = 0, bottom = 0;
  std::vector<std::string> titles;
};

std::vector<T_View> ReadViews(const fs::path& tree) {
  std::vector<T_View> views;
  std::istringstream in(qtest::ReadFile(tree));
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream l(line);
    std::string kind;
    l >> kind;
    if (kind == "view") {
      T_View v;
      std::string cls;
      int active = 0, front = 0;
      l >> v.id >> cls >> active >> front >> v.left >> v.top >> v.right >> v.bottom;
      v.front = front != 0;
      views.push_back(v);
    } else if (kind == "title" && !views.empty()) {
      views.back().titles.push_back(line.size() > 6 ? line.substr(6) : std::string());
    }
  }
  return views;
}

// A shown volume ("35.30万", "476", "1.02亿"): its value and half the unit of its last digit;
// false for none ("-").
bool ShownVolume(std::string text, double* value, double* half) {
  double scale = 1;
  for (const auto& [unit, times] : {std::pair<std::string, double>{"万", 1e4}, {"亿", 1e8}})
    if (text.size() > unit.size() && text.compare(text.size() - unit.size(), unit.size(), unit) == 0) {
      text.resize(text.size() - unit.size());
      scale = times;
    }
  char* end = nullptr;
  const double f = std::strtod(text.c_str(), &end);
  if (text.empty() || end == text.c_str() || *end != 0) return false;
  const size_t dot = text.find('.');
  const int decimals = dot == std::string::npos ? 0 : int(text.size() - dot - 1);
  *value = f * scale;
  *half = 0.5 * scale * std::pow(10.0, -decimals);
  return true;
}

class ChartDisplayTest : public e2e::DisplayFixture {
 protected:
  ChartDisplayTest() = default;  // (each case its own pictures folder)
  void SetUp() override {
    DisplayFixture::SetUp();
    if (HasFatalFailure()) return;
    m_tree = m_dir / "tree.txt";
  }
  // The K-line in front, drawn with its three regions' titles.
  bool KLineShown(T_View* out) {
    for (const T_View& v : ReadViews(m_tree))
      if (v.id == 33352 && v.front && v.titles.size() >= 3) {
        *out = v;
        return true;
      }
    return false;
  }

  e2e::WindowTree Tree() const {
    e2e::WindowTree t;
    t.Read(m_tree);
    return t;
  }
  // The report's first stock, its trend, then its K-line (`visit`: codes typed in the trend
  // before, the last the one the K-line shows).
  bool OpenKLine(const std::vector<std::string>& visit = {}) {
    bool trend = false;
    for (int round = 0; round < 5 && !trend; ++round) {
      m_display->Click(174, 151);
      m_display->Key("Return");
      trend = WaitUntil(
          [&] {
            for (const T_View& v : ReadViews(m_tree))
              if (v.id == 33351 && v.front) return true;
            return false;
          },
          20);
    }
    for (const std::string& code : visit) TypeCode(code);
    T_View k;
    bool kline = false;
    for (int round = 0; round < 5 && trend && !kline; ++round) {
      m_display->Key("F5");
      kline = WaitUntil([&] { return KLineShown(&k) && k.titles[0].find("MA5:") != std::string::npos; }, 20);
    }
    return kline;
  }
  // A code typed on the report (the keys to the frame), then F5 for its K-line.
  bool OpenKLineOf(const std::string& code) {
    m_display->Click(480, 16);
    TypeCode(code);
    T_View k;
    bool kline = false;
    for (int round = 0; round < 5 && !kline; ++round) {
      // (F5 again only while no K-line is in front: it would take the K-line away)
      bool front = false;
      for (const T_View& v : ReadViews(m_tree)) front = front || (v.id == 33352 && v.front);
      if (!front) m_display->Key("F5");
      kline = WaitUntil([&] { return KLineShown(&k) && k.titles[0].find("MA5:") != std::string::npos; }, 20);
    }
    return kline;
  }
  // A code typed into the keyboard spirit and taken with Return.
  void TypeCode(const std::string& code) {
    m_display->Run("xdotool type --delay 120 '" + code + "'");
    auto spirit = [&] {
      const e2e::WindowTree t = Tree();
      return !t.Dialogs().empty();
    };
    WaitUntil(spirit, 30);
    m_display->Key("Return");
    WaitUntil([&] { return !spirit(); }, 20);
  }
  // The K-line's drawn text that starts so ("" none).
  std::string KLineTextStarting(const std::string& start) const {
    const e2e::WindowTree t = Tree();
    for (const e2e::WindowTree::T_View* v : t.FrontViews(33352))
      for (const auto& x : v->texts)
        if (x.text.rfind(start, 0) == 0) return x.text;
    return "";
  }
  bool KLineText(const std::string& start) const { return !KLineTextStarting(start).empty(); }
  // The figure after a drawn "NAME:" ("" none).
  static std::string Figure(const e2e::WindowTree::T_View& v, const std::string& name) {
    for (const auto& x : v.texts)
      if (x.text.rfind(name, 0) == 0) return x.text.substr(name.size());
    return "";
  }
  // The figure beside a label of the cross's data box ("" none shown).
  std::string BoxFigure(const std::string& label) const {
    const e2e::WindowTree t = Tree();
    for (const e2e::WindowTree::T_View* v : t.FrontViews(33352))
      for (const auto& x : v->texts) {
        std::string name = x.text;
        name.erase(0, name.find_first_not_of(' '));
        if (name != label) continue;
        for (const auto& f : v->texts)
          if (f.box.top == x.box.top && f.box.left > x.box.right && f.box.left < x.box.right + 120) return f.text;
      }
    return "";
  }
  // A click on the K-line's drawn text (a button of its period bar), once it is drawn.
  void ClickText(const std::string& text) {
    e2e::T_Box box;
    const bool drawn = WaitUntil(
        [&] {
          const e2e::WindowTree t = Tree();
          for (const e2e::WindowTree::T_View* v : t.FrontViews(33352))
            for (const auto& x : v->texts)
              if (x.text == text) {
                box = x.box;
                return true;
              }
          return false;
        },
        30);
    if (drawn)
      m_display->Click(box.CentreX(), box.CentreY());
    else
      ADD_FAILURE() << "no " << text << " drawn on the K-line";
  }

  // The cross on the newest bar: its minute (a bar is stamped with its end) and the clock's. The
  // cross goes down in the middle, then End until the box leaves the middle's bar (`leave` false:
  // a chart of few bars, left of the middle).
  bool NewestBar(int* bar, int* clock, bool leave = true) {
    const e2e::WindowTree first = Tree();
    const std::vector<const e2e::WindowTree::T_View*> views = first.FrontViews(33352);
    if (views.empty()) return false;
    // (a click the chart takes late, or one that took the cross away, is made again)
    std::string middle;
    bool box = false;
    for (int round = 0; round < 3 && !box; ++round) {
      m_display->Click(views[0]->box.CentreX(), views[0]->box.top + views[0]->box.Height() / 4);
      box = WaitUntil([&] { return !(middle = BoxFigure("时间")).empty(); }, 15);
    }
    if (!box) return false;
    int presses = 0;
    return WaitUntil(
        [&] {
          if (presses++ % 20 == 0) m_display->Key("End");
          const std::string when = BoxFigure("时间");
          if (leave && when == middle) return false;
          const e2e::WindowTree t = Tree();
          int h = 0, m = 0, sec = 0, ch = 0, cm = 0;
          const size_t colon = when.rfind(':');
          if (colon == std::string::npos || colon < 2 || std::sscanf(when.c_str() + colon - 2, "%d:%d", &h, &m) != 2)
            return false;
          if (std::sscanf(t.clock.c_str(), "%d:%d:%d", &ch, &cm, &sec) != 3) return false;
          *bar = h * 60 + m, *clock = ch * 60 + cm;
          return true;
        },
        30);
  }
  // The caption's clock, seconds of the day (-1 none shown).
  int ClockSeconds() const {
    int h = 0, m = 0, sec = 0;
    return std::sscanf(Tree().clock.c_str(), "%d:%d:%d", &h, &m, &sec) == 3 ? h * 3600 + m * 60 + sec : -1;
  }
  // Whether one of the K-line's drawn texts holds `part`.
  bool KLineTextHolding(const std::string& part) const {
    const e2e::WindowTree t = Tree();
    for (const e2e::WindowTree::T_View* v : t.FrontViews(33352))
      for (const auto& x : v->texts)
        if (x.text.find(part) != std::string::npos) return true;
    return false;
  }
  // Today's date as the data box writes it (MM/DD).
  static std::string Today() {
    const std::time_t day = peers::QuoteMarket::LatestDayEveryMarketTrades(peers::QuoteMarket::ExchangeNow().day);
    std::tm g{};
    gmtime_r(&day, &g);
    char today[16];
    std::snprintf(today, sizeof today, "%02d/%02d", g.tm_mon + 1, g.tm_mday);
    return today;
  }

  fs::path m_tree;
};

TEST_F(ChartDisplayTest, AKLineShowsMaVolAndMacdWhoseValuesFollowTheCross) {
  TerminalRun run(*m_display, m_dir / "home", m_dir / "run.log", {"QTERM_WINDOW_TREE=" + m_tree.string()});
  ASSERT_TRUE(run.WaitForMainFrame()) << run.Output() << run.Trace();
  // the report's first stock, its trend, then its K-line (Return on the row opens the trend and goes
  // no further: a tick chart in front is a Return taken on past it, to the K-line and then the tick)
  bool trend = false, tick = false;
  for (int round = 0; round < 5 && !trend && !tick; ++round) {
    m_display->Click(174, 151);
    m_display->Key("Return");
    WaitUntil(
        [&] {
          for (const T_View& v : ReadViews(m_tree)) {
            trend = trend || (v.id == 33351 && v.front);
            tick = tick || (v.id == 33353 && v.front);
          }
          return trend || tick;
        },
        20);
  }
  ASSERT_FALSE(tick) << "Return on the report's row went on past the trend: " << qtest::ReadFile(m_tree);
  ASSERT_TRUE(trend) << qtest::ReadFile(m_tree);
  T_View k;
  bool kline = false;
  for (int round = 0; round < 5 && !kline; ++round) {
    m_display->Key("F5");
    kline = WaitUntil([&] { return KLineShown(&k) && k.titles[0].find("MA5:") != std::string::npos; }, 20);
  }
  m_display->Shot(m_pictures / "1-kline.png");
  ASSERT_TRUE(kline) << qtest::ReadFile(m_tree);
  EXPECT_NE(k.titles[0].find("MA10:"), std::string::npos) << k.titles[0];
  EXPECT_NE(k.titles[1].find("VOL"), std::string::npos) << k.titles[1];
  EXPECT_NE(k.titles[2].find("MACD"), std::string::npos) << k.titles[2];
  EXPECT_NE(k.titles[2].find("DIF:"), std::string::npos) << k.titles[2];

  // a click in the chart puts the cross down; the arrow keys move it and the
  // titles give the values of the bar under it
  const int x = (k.left + k.right) / 2, y = k.top + (k.bottom - k.top) / 4;
  m_display->Click(x, y);
  T_View crossed;
  ASSERT_TRUE(WaitUntil([&] { return KLineShown(&crossed) && crossed.titles != k.titles; }, 20))
      << "the titles stayed on the newest bar\n" << k.titles[0];
  const qtest::RgbaImage at = m_display->Shot(m_pictures / "2-cross.png");
  for (int i = 0; i < 5; ++i) m_display->Key("Left");
  T_View moved;
  ASSERT_TRUE(WaitUntil([&] { return KLineShown(&moved) && moved.titles != crossed.titles; }, 20))
      << crossed.titles[0];
  const qtest::RgbaImage after = m_display->Shot(m_pictures / "3-cross-moved.png");
  for (size_t r = 0; r < 3; ++r) EXPECT_NE(moved.titles[r], crossed.titles[r]) << "region " << r;
  // the cross's vertical line went left with it
  EXPECT_GT(e2e::ChangedPixels(at, after, k.left, k.top, k.right, k.bottom), 200);
  run.Terminate();
}

// After the close (15:05) nothing trades: the day and week charts end on today's bar, so their MA5
// is the market's with today's close; the volume region's axis stands on zero; with the cross
// down, another code typed gives the data box that code's bar under the cross.
TEST_F(ChartDisplayTest, AfterTheCloseTheChartsEndOnTodayOnAVolumeAxisFromZeroAndTheCrossBoxFollowsANewCode) {
  const uint32_t at = 15 * 3600 + 5 * 60;
  TerminalRun run(*m_display, m_dir / "home", m_dir / "run.log",
                  {"QTERM_WINDOW_TREE=" + m_tree.string(), "QTERM_TEXT_RECORD=1"}, "15:05");
  ASSERT_TRUE(run.WaitForMainFrame()) << run.Output() << run.Trace();
  ASSERT_TRUE(OpenKLine());
  peers::QuoteMarket market(peers::QuoteMarket::kDefaultSeed, peers::QuoteMarket::Layout::Exchange,
                            {peers::QuoteMarket::LatestDayEveryMarketTrades(peers::QuoteMarket::ExchangeNow().day), at});
  market.AddOptionMarkets();
  market.AddEastbayWarrants();
  const peers::SimMerch* m = market.Find(1, "600005");
  ASSERT_NE(m, nullptr);
  TypeCode("600005");
  struct Case {
    truth::Period period;
    const char* button;  // on the period bar ("" shown already)
  };
  for (const Case& c : {Case{truth::Period::Day, ""}, Case{truth::Period::Week, "周线"}}) {
    SCOPED_TRACE(truth::PeriodName(c.period));
    if (*c.button) ClickText(c.button);
    const std::vector<truth::Bar> bars = truth::Bars(market, m->index, c.period);
    ASSERT_GE(bars.size(), 6u);
    double want = 0;
    for (const truth::Line& l : truth::Indicator(bars, "MA"))
      if (l.name == "MA5") want = l.values.back();
    // (yesterday's bar last, as before the mend)
    std::vector<truth::Bar> before(bars.begin(), bars.end() - 1);
    double without = 0;
    for (const truth::Line& l : truth::Indicator(before, "MA"))
      if (l.name == "MA5") without = l.values.back();
    std::string shown;
    const bool agrees = WaitUntil(
        [&] {
          shown = KLineText(m->shortName + "  " + truth::PeriodName(c.period)) ? KLineTextStarting("MA5:") : "";
          return !shown.empty() && std::fabs(std::atof(shown.c_str() + 4) - want) < 0.006;
        },
        60);
    EXPECT_TRUE(agrees) << shown << " against the market's " << want << " with today's bar (" << without << " without)";
  }
  // the volume region's lowest mark
  const e2e::WindowTree t = Tree();
  const std::vector<const e2e::WindowTree::T_View*> views = t.FrontViews(33352);
  ASSERT_EQ(views.size(), 1u);
  const e2e::WindowTree::T_View& v = *views[0];
  int volTop = -1, macdTop = -1;
  for (const auto& x : v.texts) {
    if (x.text.rfind("VOL", 0) == 0 && x.text.find('(') != std::string::npos) volTop = x.box.top;
    if (x.text.rfind("MACD(", 0) == 0) macdTop = x.box.top;
  }
  std::string all;
  for (const auto& x : v.texts) all += x.text + " | ";
  ASSERT_GE(volTop, 0) << all;
  ASSERT_GT(macdTop, volTop) << all;
  const e2e::WindowTree::T_Text* lowest = nullptr;
  for (const auto& x : v.texts)
    if (x.box.left > v.box.right - 80 && x.box.top > volTop && x.box.bottom < macdTop &&
        (!lowest || x.box.top > lowest->box.top))
      lowest = &x;
  ASSERT_NE(lowest, nullptr);
  EXPECT_EQ(std::atof(lowest->text.c_str()), 0.0) << lowest->text;
  Shot("1-week-after-close");
  // the cross put down, then another code: the data box gives the new merch's bar under it
  m_display->Click((v.box.left + v.box.right) / 2, v.box.top + (v.box.bottom - v.box.top) / 4);
  ASSERT_TRUE(WaitUntil([&] { return !BoxFigure("收盘价").empty(); }, 30)) << "no data box under the cross";
  const std::string before = BoxFigure("收盘价");
  const peers::SimMerch* other = market.Find(1, "600001");
  ASSERT_NE(other, nullptr);
  TypeCode("600001");
  const std::vector<truth::Bar> weeks = truth::Bars(market, other->index, truth::Period::Week);
  std::string date, close;
  double want = -1;
  const bool follows = WaitUntil(
      [&] {
        if (!KLineText(other->shortName + "  ")) return false;
        date = BoxFigure("时间"), close = BoxFigure("收盘价");
        int y = 0, mo = 0, d = 0;
        if (std::sscanf(date.c_str(), "%d/%d/%d", &y, &mo, &d) != 3) return false;
        std::tm g{};
        g.tm_year = y - 1900, g.tm_mon = mo - 1, g.tm_mday = d;
        const uint32_t day = uint32_t(timegm(&g));
        want = -1;
        for (size_t i = 0; i < weeks.size(); ++i)
          if (weeks[i].time <= day && (i + 1 == weeks.size() || day < weeks[i + 1].time)) want = weeks[i].close;
        return want > 0 && std::fabs(std::atof(close.c_str()) - want) < 0.006;
      },
      30);
  Shot("2-cross-after-a-new-code");
  EXPECT_TRUE(follows) << "the box at " << date << " reads 收盘价 " << close << " (" << before
                       << " before the change) against 600001's " << want;
  run.Terminate();
}

// F3 in the session: the general index's trend keeps its average line on the price region's
// scale (the 均线 figure between the price marks), and its volume region's figures are the
// market's minutes: VOLUME the newest minute's so far, MAVOL1 and MAVOL2 its mean with the 4 and
// the 9 minutes before it.
TEST_F(ChartDisplayTest, TheGeneralIndexsTrendKeepsItsAverageOnThePriceScale) {
  TerminalRun run(*m_display, m_dir / "home", m_dir / "run.log",
                  {"QTERM_WINDOW_TREE=" + m_tree.string(), "QTERM_TEXT_RECORD=1"}, "10:00");
  ASSERT_TRUE(run.WaitForMainFrame()) << run.Output() << run.Trace();
  // (the keys to the frame: a click on its caption's empty part)
  m_display->Click(480, 16);
  const e2e::WindowTree::T_View* v = nullptr;
  e2e::WindowTree t;
  auto shown = [&] {
    t = Tree();
    v = nullptr;
    for (const e2e::WindowTree::T_View* x : t.FrontViews(33351))
      if (!Figure(*x, "均线:").empty()) v = x;
    return v != nullptr;
  };
  bool trend = false;
  for (int round = 0; round < 5 && !trend; ++round) {
    m_display->Key("F3");
    trend = WaitUntil(shown, 20);
  }
  Shot("3-general-index-trend");
  ASSERT_TRUE(trend) << qtest::ReadFile(m_tree);
  std::string all;
  for (const auto& x : v->texts) all += x.text + " | ";
  int volTop = -1;
  for (const auto& x : v->texts)
    if (x.text.rfind("VOL", 0) == 0 && x.text.find('(') != std::string::npos) volTop = x.box.top;
  ASSERT_GT(volTop, 0) << all;
  // the price marks: figures with a decimal point above the volume region (no time, rise or name)
  std::vector<double> price;
  for (const auto& x : v->texts) {
    if (x.box.left > v->box.left + 90 || x.box.top >= volTop || x.text.find('.') == std::string::npos ||
        x.text.find_first_of(":%/") != std::string::npos)
      continue;
    char* end = nullptr;
    const double f = std::strtod(x.text.c_str(), &end);
    if (end != x.text.c_str() && *end == 0) price.push_back(f);
  }
  ASSERT_GE(price.size(), 3u) << all;
  const double average = std::atof(Figure(*v, "均线:").c_str());
  EXPECT_GE(average, *std::min_element(price.begin(), price.end())) << all;
  EXPECT_LE(average, *std::max_element(price.begin(), price.end())) << all;
  // the index the title names
  const uint32_t day = peers::QuoteMarket::LatestDayEveryMarketTrades(peers::QuoteMarket::ExchangeNow().day);
  const uint32_t until = 10 * 3600 + 10 * 60;
  peers::QuoteMarket market(peers::QuoteMarket::kDefaultSeed, peers::QuoteMarket::Layout::Exchange, {day, until});
  market.AddOptionMarkets();
  market.AddEastbayWarrants();
  const peers::SimMerch* index = nullptr;
  for (const peers::SimMerch* m : market.MerchsOf(0))
    if (!Figure(*v, m->shortName + ":").empty() || !Figure(*v, m->name + ":").empty()) index = m;
  ASSERT_NE(index, nullptr) << all;
  // (a minute of no trade yet shows VOLUME:-, and the figures wait for the next push)
  std::string figures, why;
  const bool agrees = WaitUntil(
      [&] {
        if (!shown()) return false;
        const std::string volume = Figure(*v, "VOLUME:"), mavol1 = Figure(*v, "MAVOL1:"), mavol2 = Figure(*v, "MAVOL2:");
        figures = "VOLUME:" + volume + " MAVOL1:" + mavol1 + " MAVOL2:" + mavol2 + " at " + t.clock;
        double vol = 0, hv = 0, a1 = 0, h1 = 0, a2 = 0, h2 = 0;
        int hh = 0, mm = 0, ss = 0;
        if (!ShownVolume(volume, &vol, &hv) || !ShownVolume(mavol1, &a1, &h1) || !ShownVolume(mavol2, &a2, &h2) ||
            std::sscanf(t.clock.c_str(), "%d:%d:%d", &hh, &mm, &ss) != 3)
          return false;
        const uint32_t now = uint32_t(hh * 3600 + mm * 60 + ss);
        if (now + 6 > until) return false;
        // (the caption's clock and the last push may each be a step or two behind the market; the
        // index's minutes as its members traded them, so an index counted in another unit shows)
        const std::vector<truth::Bar> minutes = truth::MembersMinutes(market, index->index, day + now + 6);
        const std::vector<truth::Bar> earlier = truth::MembersMinutes(market, index->index, day + now - 15);
        // the newest shown minute: one of the market's last two (the last may be in progress), or one
        // after them
        for (size_t j = minutes.size(); j + 2 >= minutes.size() && j >= 9; --j) {
          double since = 0;
          for (const truth::Bar& b : earlier)
            if (j < minutes.size() && b.time == minutes[j].time) since = b.volume;
          const double full = j < minutes.size() ? minutes[j].volume : 1e300;
          double four = 0, nine = 0;
          for (size_t k = j - 9; k < j; ++k) (k + 4 >= j ? four : nine) += minutes[k].volume;
          nine += four;
          why = "the market's minutes: the newest the " + std::to_string(minutes.size() - j) +
                "th before the one in progress, its volume " + std::to_string(since) + "-" + std::to_string(full) +
                ", the 4 before " + std::to_string(four) + ", the 9 before " + std::to_string(nine);
          if (vol > 0 && vol >= since - hv && vol <= full + hv && std::fabs(5 * a1 - vol - four) <= 5 * h1 + hv &&
              std::fabs(10 * a2 - vol - nine) <= 10 * h2 + hv)
            return true;
        }
        return false;
      },
      60);
  Shot("3-general-index-trend-volumes");
  EXPECT_TRUE(agrees) << figures << " against " << why;
  run.Terminate();
}

// The index trend view inserted beside a stock's trend (its menu's 插入内容 > 其他 > 指数走势) stands
// on the index's previous close (the middle price mark) and names the index once.
TEST_F(ChartDisplayTest, TheIndexTrendViewStandsOnThePreviousCloseAndNamesTheIndexOnce) {
  TerminalRun run(*m_display, m_dir / "home", m_dir / "run.log",
                  {"QTERM_WINDOW_TREE=" + m_tree.string(), "QTERM_TEXT_RECORD=1"}, "10:00");
  ASSERT_TRUE(run.WaitForMainFrame()) << run.Output() << run.Trace();
  bool trend = false;
  for (int round = 0; round < 5 && !trend; ++round) {
    m_display->Click(174, 151);
    m_display->Key("Return");
    trend = WaitUntil(
        [&] {
          const e2e::WindowTree t = Tree();
          return !t.FrontViews(33351).empty();
        },
        20);
  }
  ASSERT_TRUE(trend) << qtest::ReadFile(m_tree);
  const e2e::WindowTree first = Tree();
  const e2e::T_Box box = first.FrontViews(33351)[0]->box;
  m_display->Run("xdotool mousemove --sync " + std::to_string(box.CentreX()) + " " + std::to_string(box.CentreY()) +
                 " click 3");
  for (const char* item : {"插入内容", "其他", "指数走势"}) {
    e2e::WindowTree::T_Popup p{};
    ASSERT_TRUE(WaitUntil(
        [&] {
          const e2e::WindowTree t = Tree();
          const e2e::WindowTree::T_Popup* q = t.Popup(0, item);
          if (q) p = *q;
          return q != nullptr;
        },
        20))
        << item << "\n" << qtest::ReadFile(m_tree);
    m_display->Click(p.box.CentreX(), p.box.CentreY());
  }
  peers::QuoteMarket market(peers::QuoteMarket::kDefaultSeed, peers::QuoteMarket::Layout::Exchange,
                            {peers::QuoteMarket::LatestDayEveryMarketTrades(peers::QuoteMarket::ExchangeNow().day),
                             10 * 3600});
  // the index its title names, and how many times
  const e2e::WindowTree::T_View* v = nullptr;
  e2e::WindowTree t;
  const peers::SimMerch* index = nullptr;
  int named = 0;
  auto read = [&] {
    t = Tree();
    const std::vector<const e2e::WindowTree::T_View*> views = t.FrontViews(33397);
    v = views.empty() ? nullptr : views[0];
    index = nullptr, named = 0;
    for (const auto& x : v ? v->texts : std::vector<e2e::WindowTree::T_Text>{})
      for (const peers::SimMerch* m : market.MerchsOf(0))
        if (x.text.rfind(m->shortName + ":", 0) == 0 || x.text.rfind(m->name + ":", 0) == 0 ||
            x.text == m->shortName || x.text == m->name) {
          index = m;
          ++named;
        }
    return index != nullptr;
  };
  ASSERT_TRUE(WaitUntil(read, 60)) << qtest::ReadFile(m_tree);
  Shot("4-index-trend-view");
  std::string all;
  for (const auto& x : v->texts) all += x.text + " | ";
  EXPECT_FALSE(Figure(*v, "均线:").empty()) << all;
  ASSERT_NE(index, nullptr) << all;
  EXPECT_EQ(named, 1) << all;
  // the price marks (figures with a decimal point, no time, rise or name, left of the plot and
  // above the volume region) about the previous close
  int volTop = -1;
  for (const auto& x : v->texts)
    if (x.text.rfind("VOL", 0) == 0 && x.text.find('(') != std::string::npos) volTop = x.box.top;
  ASSERT_GT(volTop, 0) << all;
  std::vector<std::pair<int, double>> marks;
  for (const auto& x : v->texts) {
    if (x.box.left > v->box.left + 90 || x.box.top >= volTop || x.text.find('.') == std::string::npos ||
        x.text.find_first_of(":%/") != std::string::npos)
      continue;
    char* end = nullptr;
    const double f = std::strtod(x.text.c_str(), &end);
    if (end != x.text.c_str() && *end == 0) marks.emplace_back(x.box.top, f);
  }
  ASSERT_GE(marks.size(), 3u) << all;
  std::sort(marks.begin(), marks.end());
  const double prevClose = market.Quote(index->index).prevClose;
  double step = 1e9;
  for (size_t k = 1; k < marks.size(); ++k) step = std::min(step, std::fabs(marks[k].second - marks[k - 1].second));
  EXPECT_NEAR(marks[marks.size() / 2].second, prevClose, step) << all;
  EXPECT_NEAR((marks.front().second + marks.back().second) / 2, prevClose, step) << all;
  run.Terminate();
}

// In the session (10:06), a stock's 1-minute chart opened after its trend ends on the minute in
// progress and follows the clock two minutes on; its 60-minute chart's bar of today is made of the
// minutes it covers (its high above its low), not of one push. Another stock whose trend was shown
// before the two minutes gets a 1-minute chart with every minute since, the one before the newest
// its minute before.
TEST_F(ChartDisplayTest, InTheSessionTheMinuteChartsFollowTheClockAndTheHourBarHoldsItsMinutes) {
  TerminalRun run(*m_display, m_dir / "home", m_dir / "run.log",
                  {"QTERM_WINDOW_TREE=" + m_tree.string(), "QTERM_TEXT_RECORD=1"}, "10:06");
  ASSERT_TRUE(run.WaitForMainFrame()) << run.Output() << run.Trace();
  // (600002's trend shown a moment, then the first stock's again)
  ASSERT_TRUE(OpenKLine({"600002", "600000"})) << qtest::ReadFile(m_tree);
  ClickText("1分");
  ASSERT_TRUE(WaitUntil([&] { return KLineText(""); }, 5));
  auto newest = [&](int* bar, int* clock, bool leave = true) { return NewestBar(bar, clock, leave); };
  int bar = 0, clock = 0;
  ASSERT_TRUE(newest(&bar, &clock)) << qtest::ReadFile(m_tree);
  Shot("1-one-minute");
  // of today (the box writes the day as MM/DD)
  const std::string today = Today();
  EXPECT_NE(BoxFigure("时间").find(today), std::string::npos) << BoxFigure("时间") << " is not of " << today;
  // the minute in progress, or the one just over as the clock turned
  EXPECT_GE(bar, clock) << "newest 1-minute bar " << BoxFigure("时间") << " at " << Tree().clock;
  EXPECT_LE(bar, clock + 2) << "newest 1-minute bar " << BoxFigure("时间") << " at " << Tree().clock;
  // two minutes on
  const int start = clock;
  ASSERT_TRUE(WaitUntil(
      [&] {
        const e2e::WindowTree t = Tree();
        int ch = 0, cm = 0, sec = 0;
        return std::sscanf(t.clock.c_str(), "%d:%d:%d", &ch, &cm, &sec) == 3 && ch * 60 + cm >= start + 2;
      },
      240));
  m_display->Key("Escape");
  int later = 0;
  ASSERT_TRUE(newest(&later, &clock)) << qtest::ReadFile(m_tree);
  Shot("2-one-minute-two-minutes-on");
  EXPECT_GE(later, clock) << "newest 1-minute bar " << BoxFigure("时间") << " at " << Tree().clock;
  EXPECT_GE(later, bar + 2) << "newest 1-minute bar " << BoxFigure("时间") << " at " << Tree().clock;
  // the hour bar of today
  m_display->Key("Escape");
  ClickText("60分");
  std::string high, low;
  ASSERT_TRUE(WaitUntil(
      [&] {
        if (!KLineText("") || KLineTextStarting("").empty()) return false;
        int b = 0, c = 0;
        if (!newest(&b, &c, false)) return false;
        high = BoxFigure("最高价"), low = BoxFigure("最低价");
        return !high.empty() && !low.empty() && b >= c;
      },
      60))
      << qtest::ReadFile(m_tree);
  Shot("3-sixty-minute");
  EXPECT_GT(std::atof(high.c_str()), std::atof(low.c_str())) << "the hour bar of today at " << BoxFigure("时间");
  // the other stock's 1-minute chart: its newest bar, then the one before
  m_display->Key("Escape");
  const peers::QuoteMarket market(peers::QuoteMarket::kDefaultSeed, peers::QuoteMarket::Layout::Exchange,
                                  {peers::QuoteMarket::LatestDayEveryMarketTrades(peers::QuoteMarket::ExchangeNow().day),
                                   10 * 3600 + 6 * 60});
  const peers::SimMerch* other = market.Find(1, "600002");
  ASSERT_NE(other, nullptr);
  TypeCode("600002");
  ASSERT_TRUE(WaitUntil([&] { return KLineText(other->shortName + "  "); }, 30)) << qtest::ReadFile(m_tree);
  ClickText("1分");
  ASSERT_TRUE(WaitUntil([&] { return KLineText(other->shortName + "  1分钟"); }, 30)) << qtest::ReadFile(m_tree);
  int last = 0;
  std::string before;
  ASSERT_TRUE(WaitUntil(
      [&] {
        if (!newest(&last, &clock) || last < clock) return false;
        const std::string at = BoxFigure("时间");
        m_display->Key("Left");
        return WaitUntil([&] { return (before = BoxFigure("时间")) != at; }, 10);
      },
      60))
      << qtest::ReadFile(m_tree);
  Shot("4-other-one-minute");
  int h = 0, mi = 0;
  const size_t colon = before.rfind(':');
  ASSERT_TRUE(colon != std::string::npos && colon >= 2 && std::sscanf(before.c_str() + colon - 2, "%d:%d", &h, &mi) == 2)
      << before;
  EXPECT_EQ(h * 60 + mi, last - 1) << "600002's bar before its newest (" << last / 60 << ":" << last % 60 << ") at "
                                   << before;
  run.Terminate();
}

// A 60-minute chart opened before 10:30 (at 10:29) and left open across it: the hour bar the pushes begin
// after 10:30 opens where the hour before closed and holds the market's high, low and close. The
// stock is one whose first trades after 10:30 leave that close, so a bar begun at a push's price
// would open elsewhere.
TEST_F(ChartDisplayTest, AnHourBarBegunByTheTradesWhileTheChartIsOpenIsTheMarketsHour) {
  const uint32_t day = peers::QuoteMarket::LatestDayEveryMarketTrades(peers::QuoteMarket::ExchangeNow().day);
  const uint32_t half = day + 10 * 3600 + 30 * 60;  // 10:30
  TerminalRun run(*m_display, m_dir / "home", m_dir / "run.log",
                  {"QTERM_WINDOW_TREE=" + m_tree.string(), "QTERM_TEXT_RECORD=1"}, "10:29");
  ASSERT_TRUE(run.WaitForMainFrame()) << run.Output() << run.Trace();
  peers::QuoteMarket market(peers::QuoteMarket::kDefaultSeed, peers::QuoteMarket::Layout::Exchange,
                            {day, 10 * 3600 + 40 * 60});
  market.AddOptionMarkets();
  market.AddEastbayWarrants();
  const peers::SimMerch* m = nullptr;
  double open = 0;
  for (int code = 600000; code < 600020 && !m; ++code) {
    const peers::SimMerch* s = market.Find(1, std::to_string(code));
    if (!s) continue;
    const std::vector<truth::Bar> hours = truth::Bars(market, s->index, truth::Period::Min60, half + 3);
    if (hours.empty() || hours.back().time != half + 3600) continue;
    // (the pushes come in steps of 3 s: the first after 10:30 holds a trade of one of these)
    bool leaves = true;
    for (uint32_t after : {3u, 6u, 9u}) {
      const std::vector<truth::Bar> minutes = truth::TodayMinutes(market, s->index, half + after);
      leaves = leaves && !minutes.empty() && minutes.back().time == half + 60 &&
               std::fabs(minutes.back().close - hours.back().open) > 0.005;
    }
    if (leaves) m = s, open = hours.back().open;
  }
  ASSERT_NE(m, nullptr) << "no stock of 600000-600019 leaves its 10:30 close in its first trades after it";
  ASSERT_TRUE(OpenKLineOf(m->code)) << qtest::ReadFile(m_tree);
  ASSERT_TRUE(WaitUntil([&] { return KLineText(m->shortName + "  "); }, 30)) << qtest::ReadFile(m_tree);
  ClickText("60分");
  ASSERT_TRUE(WaitUntil([&] { return KLineText(m->shortName + "  60分钟"); }, 60)) << qtest::ReadFile(m_tree);
  const int opened = ClockSeconds();
  ASSERT_LT(opened, 10 * 3600 + 30 * 60) << "the chart opened at " << Tree().clock << ", after 10:30";
  Shot("1-sixty-minute-before-1030");
  // half a minute of trades in the new hour
  ASSERT_TRUE(WaitUntil([&] { return ClockSeconds() >= 10 * 3600 + 30 * 60 + 30; }, 300)) << Tree().clock;
  std::string when, shown;
  double want[4] = {};
  const bool agrees = WaitUntil(
      [&] {
        int b = 0, c = 0;
        if (!NewestBar(&b, &c, false)) return false;
        when = BoxFigure("时间");
        const double box[4] = {std::atof(BoxFigure("开盘价").c_str()), std::atof(BoxFigure("最高价").c_str()),
                               std::atof(BoxFigure("最低价").c_str()), std::atof(BoxFigure("收盘价").c_str())};
        shown = BoxFigure("开盘价") + " " + BoxFigure("最高价") + " " + BoxFigure("最低价") + " " + BoxFigure("收盘价");
        const int now = ClockSeconds();
        if (when.find("11:30") == std::string::npos || now < 0) return false;
        // the market at the clock or up to 12 s before it (the chart's last push)
        for (int back = 0; back <= 12; back += 3) {
          const uint32_t at = day + uint32_t(now - back);
          if (at > day + 10 * 3600 + 40 * 60) continue;
          const truth::Bar h = truth::Bars(market, m->index, truth::Period::Min60, at).back();
          want[0] = h.open, want[1] = h.high, want[2] = h.low, want[3] = h.close;
          bool same = h.time == half + 3600;
          for (int k = 0; k < 4; ++k) same = same && std::fabs(box[k] - want[k]) < 0.006;
          if (same) return true;
        }
        return false;
      },
      90);
  Shot("2-sixty-minute-after-1030");
  EXPECT_NE(when.find(Today()), std::string::npos) << when;
  EXPECT_NE(when.find("11:30"), std::string::npos) << when;
  char truthText[96];
  std::snprintf(truthText, sizeof truthText, "%.2f %.2f %.2f %.2f (open %.2f, the hour before's close)", want[0], want[1],
                want[2], want[3], open);
  EXPECT_TRUE(agrees) << m->code << "'s hour bar at " << when << " reads O H L C " << shown << " against the market's "
                      << truthText;
  run.Terminate();
}

// A Ctrl-drag on the day chart zooms into a window months back; the 5-minute chart then still ends
// on today's bars and End with the cross reaches the newest of them (600008, its 5-minute bars seen
// before the zoom).
TEST_F(ChartDisplayTest, AfterAZoomOnTheDayChartTheFiveMinuteChartEndsOnTodayAndEndReachesIt) {
  TerminalRun run(*m_display, m_dir / "home", m_dir / "run.log",
                  {"QTERM_WINDOW_TREE=" + m_tree.string(), "QTERM_TEXT_RECORD=1"}, "10:00");
  ASSERT_TRUE(run.WaitForMainFrame()) << run.Output() << run.Trace();
  ASSERT_TRUE(OpenKLineOf("600008")) << qtest::ReadFile(m_tree);
  ClickText("5分");
  ASSERT_TRUE(WaitUntil([&] { return KLineTextHolding("  5分钟"); }, 60)) << qtest::ReadFile(m_tree);
  ClickText("日线");
  ASSERT_TRUE(WaitUntil([&] { return KLineTextHolding("  日线"); }, 60)) << qtest::ReadFile(m_tree);
  const e2e::WindowTree t = Tree();
  const e2e::T_Box box = t.FrontViews(33352)[0]->box;
  const qtest::RgbaImage before = Shot("1-day");
  // the dragged rectangle over the chart's oldest shown bars
  const int y = box.top + box.Height() / 4, x0 = box.left + box.Width() / 8, x1 = box.left + box.Width() / 3;
  m_display->Run("xdotool mousemove --sync " + std::to_string(x0) + " " + std::to_string(y) +
                 " keydown ctrl mousedown 1 mousemove --sync " + std::to_string((x0 + x1) / 2) + " " +
                 std::to_string(y) + " mousemove --sync " + std::to_string(x1) + " " + std::to_string(y) +
                 " mouseup 1 keyup ctrl");
  std::string zoomed;
  ASSERT_TRUE(WaitUntil(
      [&] {
        qtest::RgbaImage now;
        return m_display->Screen(&now) &&
               e2e::ChangedPixels(before, now, box.left, box.top, box.right, box.top + box.Height() / 2) > 2000;
      },
      30))
      << "the day chart did not zoom";
  Shot("2-day-zoomed");
  ClickText("5分");
  ASSERT_TRUE(WaitUntil([&] { return KLineTextHolding("  5分钟"); }, 60)) << qtest::ReadFile(m_tree);
  int bar = 0, clock = 0;
  ASSERT_TRUE(NewestBar(&bar, &clock)) << qtest::ReadFile(m_tree);
  Shot("3-five-minute-after-the-zoom");
  const std::string when = BoxFigure("时间");
  EXPECT_NE(when.find(Today()), std::string::npos) << "the newest 5-minute bar after End: " << when;
  EXPECT_GE(bar, clock) << when << " at " << Tree().clock;
  EXPECT_LE(bar, clock + 5) << when << " at " << Tree().clock;
  run.Terminate();
}

}  // namespace
