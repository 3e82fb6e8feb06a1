// The chart pages' lists and dialogs as a user meets them in quoteterm under
// scripts/run on a real X display: the second index's trend with its tick
// list, and 分笔导出's dialog on the market's day whose date fields take the
// mouse. What the windows show is read from the frame's window tree
// (QTERM_WINDOW_TREE) with its drawn texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "CaptionRoad.h"
#include "RealDisplay.h"
#include "TempInstall.h"
#include "WindowTree.h"

namespace fs = std::filesystem;
using e2e::TerminalRun;
using e2e::WaitUntil;
using e2e::WindowTree;

namespace {

bool Digits(const std::string& s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A date picker as drawn: its six fields (year, month, day, hour, minute, second) left to right.
struct T_Picker {
  int top = 0;
  std::vector<WindowTree::T_Text> fields;
  std::string Text() const {
    std::string s;
    for (const auto& f : fields) s += f.text + " ";
    return s;
  }
};

// The dialog's pickers, top down: the rows of six digit fields it draws.
std::vector<T_Picker> Pickers(const WindowTree& t, unsigned long dialog) {
  std::map<int, T_Picker> rows;
  for (const WindowTree::T_Text& x : t.Drawn(dialog))
    if (Digits(x.text)) {
      rows[x.box.top].top = x.box.top;
      rows[x.box.top].fields.push_back(x);
    }
  std::vector<T_Picker> out;
  for (auto& [top, p] : rows) {
    std::sort(p.fields.begin(), p.fields.end(), [](const auto& a, const auto& b) { return a.box.left < b.box.left; });
    if (p.fields.size() == 6) out.push_back(p);
  }
  return out;
}

int64_t PickerTime(const T_Picker& p) {
  std::tm tm{};
  tm.tm_year = std::atoi(p.fields[0].text.c_str()) - 1900;
  tm.tm_mon = std::atoi(p.fields[1].text.c_str()) - 1;
  tm.tm_mday = std::atoi(p.fields[2].text.c_str());
  tm.tm_hour = std::atoi(p.fields[3].text.c_str());
  tm.tm_min = std::atoi(p.fields[4].text.c_str());
  tm.tm_sec = std::atoi(p.fields[5].text.c_str());
  return static_cast<int64_t>(timegm(&tm));
}

class ChartMenuDisplayTest : public e2e::DisplayFixture {
 protected:
  void SetUp() override {
    DisplayFixture::SetUp();
    if (HasFatalFailure()) return;
    m_tree = m_dir / "tree.txt";
  }
  WindowTree Tree() const {
    WindowTree t;
    t.Read(m_tree);
    return t;
  }
  std::string TreeText() const { return qtest::ReadFile(m_tree); }
  fs::path m_tree;
};

// F4 in the session: 南岸成指's trend with its tick list filled, the newest row at the caption's
// clock or before. Then 特色功能 > 分笔导出: the dialog opens on the market's day and clock (the day
// the trend's axis names, the clock's time) over the 24 hours before, and a click on the start's
// day picks the day: Up moves it a day on, the year and month as they were.
TEST_F(ChartMenuDisplayTest, TheSecondIndexsTickListIsFilledAndTheTickExportsDateFieldsTakeTheMouse) {
  TerminalRun run(*m_display, m_dir / "home", m_dir / "run.log",
                  {"QTERM_WINDOW_TREE=" + m_tree.string(), "QTERM_TEXT_RECORD=1"}, "10:00");
  ASSERT_TRUE(run.WaitForMainFrame()) << run.Output() << run.Trace();
  m_display->Click(480, 16);  // (the keys to the frame: a click on its caption's empty part)

  WindowTree t;
  std::string day;                 // the trend's axis day, "yy/mm/dd"
  std::vector<std::string> times;  // the tick list's times, top down
  auto shown = [&] {
    t = Tree();
    day.clear();
    times.clear();
    bool named = false;
    for (const WindowTree::T_View* v : t.FrontViews(33351))
      for (const auto& x : v->texts) {
        named = named || x.text.rfind("南岸成指:", 0) == 0;
        if (x.text.size() == 8 && x.text[2] == '/' && x.text[5] == '/') day = x.text;
      }
    for (const WindowTree::T_View* v : t.FrontViews(33355))
      for (const auto& x : v->texts)
        if (x.text.size() == 8 && x.text[2] == ':' && x.text[5] == ':') times.push_back(x.text);
    // (the list fills after the trend, and the caption's clock is drawn apart from it: a look may
    // catch either behind)
    return named && !day.empty() && times.size() >= 5 && !t.clock.empty() && times.back() <= t.clock;
  };
  bool trend = false;
  for (int round = 0; round < 5 && !trend; ++round) {
    m_display->Key("F4");
    trend = WaitUntil(shown, 20);
  }
  Shot("1-second-index-trend");
  ASSERT_TRUE(trend) << "day " << day << ", " << times.size() << " rows, the newest "
                     << (times.empty() ? std::string() : times.back()) << " at " << t.clock << "\n"
                     << TreeText();
  EXPECT_GE(times.size(), 5u);
  EXPECT_LE(times.back(), t.clock) << "the newest row after the clock";
  EXPECT_GE(times.back(), std::string("09:30:00"));
  const std::string clock = t.clock;

  ASSERT_TRUE(e2e::TakeCaptionMenu(*m_display, m_tree, 2002, {2328})) << TreeText();
  unsigned long dialog = 0;
  std::vector<T_Picker> pickers;
  auto drawn = [&] {
    t = Tree();
    dialog = 0;
    for (const WindowTree::T_Top* d : t.Dialogs())
      if (d->text == "分笔数据导出") dialog = d->hwnd;
    pickers = dialog ? Pickers(t, dialog) : std::vector<T_Picker>{};
    return pickers.size() == 2;
  };
  const bool opened = WaitUntil(drawn, 30);
  Shot("2-tick-export");
  ASSERT_TRUE(opened) << TreeText();
  const T_Picker start = pickers[0], end = pickers[1];
  // the market's day and clock: the end on the trend's day at the clock's time (within the minute)
  EXPECT_EQ(end.fields[0].text.substr(2) + "/" + end.fields[1].text + "/" + end.fields[2].text, day) << end.Text();
  const int clockSeconds = std::atoi(clock.substr(0, 2).c_str()) * 3600 + std::atoi(clock.substr(3, 2).c_str()) * 60 +
                           std::atoi(clock.substr(6, 2).c_str());
  const int64_t endTime = PickerTime(end);
  EXPECT_LE(std::llabs(endTime % 86400 - clockSeconds), 120) << end.Text() << " at " << clock;
  EXPECT_EQ(endTime - PickerTime(start), 86400) << start.Text() << "| " << end.Text();

  // a click on the start's day, then Up: the day after, year and month kept (so not the year picked)
  const e2e::T_Box at = start.fields[2].box;
  m_display->Click(at.CentreX(), at.CentreY());
  m_display->Key("Up");
  const int64_t want = PickerTime(start) + 86400;
  std::tm next{};
  const time_t w = static_cast<time_t>(want);
  gmtime_r(&w, &next);
  const bool stepped = WaitUntil([&] { return drawn() && PickerTime(pickers[0]) == want; }, 30);
  Shot("3-day-stepped");
  EXPECT_TRUE(stepped) << "from " << start.Text() << "to " << (pickers.empty() ? "" : pickers[0].Text());
  if (!pickers.empty() && next.tm_mon == std::atoi(start.fields[1].text.c_str()) - 1)
    EXPECT_EQ(pickers[0].fields[1].text, start.fields[1].text);
  if (!pickers.empty()) EXPECT_EQ(pickers[0].fields[0].text, start.fields[0].text);
  run.Terminate();
}

}  // namespace
