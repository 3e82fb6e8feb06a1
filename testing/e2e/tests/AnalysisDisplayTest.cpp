// The analysis windows of quoteterm under scripts/run on a real X display: what
// a key or a back test leaves of what the user set up.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <set>
#include <sstream>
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

namespace analysis_display {
namespace {

// the 条件选股公式 box from the screening window's top left (its own caption included)
constexpr int kFormulaBoxX = 151, kFormulaBoxY = 45;

class AnalysisDisplayTest : public e2e::DisplayFixture {
 protected:
  WindowTree Tree() const { return e2e::ReadTree(m_tree); }
  std::string TreeText() const { return qtest::ReadFile(m_tree); }
  // The shown top-level windows of the program, by handle.
  std::set<unsigned long> Tops() const {
    std::set<unsigned long> out;
    for (const WindowTree::T_Top& t : Tree().tops) out.insert(t.hwnd);
    return out;
  }
  // The window of that caption, waited for with its face drawn (false: none came).
  bool WaitForDialog(const std::string& caption, e2e::T_Box* box) {
    if (!WaitUntil(
            [&] {
              const WindowTree t = Tree();
              const WindowTree::T_Top* d = e2e::DialogTitled(t, caption);
              if (d) *box = d->box;
              return d != nullptr && box->Width() > 100;
            },
            60))
      return false;
    WaitUntil([&] { return e2e::DrawnPixels(Shot("dialog"), box->left, box->top, box->right, box->bottom) > 1000; },
              30);
    return true;
  }

  fs::path m_tree = m_dir / "window-tree.txt";
};

// 条件选股's formula list dropped, then Escape: the list closes and the
// window stays with what the user set up; a second Escape closes the window.
TEST_F(AnalysisDisplayTest, EscapeInTheScreeningWindowClosesItsOpenListOnly) {
  TerminalRun run(*m_display, m_dir / "home", m_dir / "run.log", {"QTERM_WINDOW_TREE=" + m_tree.string()});
  ASSERT_TRUE(run.WaitForMainFrame()) << run.Output() << run.Trace();
  ASSERT_TRUE(e2e::TakeCaptionMenu(*m_display, m_tree, 2002, {2305, 2306})) << TreeText();
  e2e::T_Box screening;
  ASSERT_TRUE(WaitForDialog("条件选股", &screening)) << TreeText();
  Shot("1-screening");
  // the formula box clicked: its list comes as a window of its own
  const std::set<unsigned long> before = Tops();
  std::vector<unsigned long> lists;
  auto listsShown = [&] {
    lists.clear();
    for (unsigned long h : Tops())
      if (!before.count(h)) lists.push_back(h);
    return !lists.empty();
  };
  for (int click = 0; click < 3 && !listsShown(); ++click) {
    m_display->Click(screening.left + kFormulaBoxX, screening.top + kFormulaBoxY);
    WaitUntil(listsShown, 10);
  }
  ASSERT_TRUE(listsShown()) << "the formula box shows no list\n" << TreeText();
  Shot("2-list");
  m_display->Key("Escape");
  EXPECT_TRUE(WaitUntil([&] { return !listsShown(); }, 30)) << "Escape leaves the list\n" << TreeText();
  // (a close would come at once: the window is given a few looks)
  WaitUntil([&] { return e2e::DialogTitled(Tree(), "条件选股") == nullptr; }, 5);
  Shot("3-escape");
  ASSERT_NE(e2e::DialogTitled(Tree(), "条件选股"), nullptr) << "Escape on the list closed the window\n" << TreeText();
  // with no list down Escape closes the window
  bool closed = false;
  for (int press = 0; press < 3 && !closed; ++press) {
    m_display->Key("Escape");
    closed = WaitUntil([&] { return e2e::DialogTitled(Tree(), "条件选股") == nullptr; }, 10);
  }
  Shot("4-closed");
  EXPECT_TRUE(closed) << TreeText();
  EXPECT_FALSE(run.Exited()) << run.Output() << run.Trace();
}

// "33.15", "-0.28", "18.38万" (a figure; "5分钟" is none)
bool IsFigure(std::string w) {
  for (const char* unit : {"万", "亿", "%"})
    if (w.size() > std::strlen(unit) && w.compare(w.size() - std::strlen(unit), std::string::npos, unit) == 0)
      w.resize(w.size() - std::strlen(unit));
  return !w.empty() && w.find_first_not_of("0123456789.+-") == std::string::npos;
}

// The indicators a chart title names (each "NAME:figure" as its name; the figures move with the market).
std::vector<std::string> TitleNames(const std::string& title) {
  std::vector<std::string> out;
  std::istringstream words(title);
  for (std::string w; words >> w;) {
    const size_t colon = w.find(':');
    if (colon != std::string::npos)
      w = w.substr(0, colon);
    else if (IsFigure(w))
      continue;
    if (!w.empty()) out.push_back(w);
  }
  return out;
}

// The regions' titles of the front page's K-lines (the tree's "title" lines after each
// "view 33352" line), as names, a K-line after another; empty when none is shown.
std::vector<std::vector<std::string>> KLineTitles(const std::string& tree) {
  std::vector<std::vector<std::string>> out;
  std::istringstream lines(tree);
  bool inKLine = false;
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("view ", 0) == 0) {
      std::istringstream f(line.substr(5));
      int type = 0, active = 0, front = 0;
      std::string cls;
      f >> type >> cls >> active >> front;
      inKLine = type == 33352 && front == 1;
      if (inKLine) out.push_back({"K线"});
    } else if (inKLine && line.rfind("title ", 0) == 0) {
      out.push_back(TitleNames(line.substr(6)));
    } else if (line.rfind("text ", 0) != 0 && line.rfind("title ", 0) != 0) {
      inKLine = false;
    }
  }
  return out;
}

std::string Joined(const std::vector<std::vector<std::string>>& titles) {
  std::string out;
  for (const auto& region : titles) {
    for (const std::string& n : region) out += n + " ";
    out += "| ";
  }
  return out;
}

// Every K-line of the page with its regions' titles written (a main title names the merch and
// period, then its main indicator and lines when it has one; a sub-region its indicator and lines).
bool KLinesDrawn(const std::vector<std::vector<std::string>>& titles) {
  if (titles.size() < 2) return false;
  for (const auto& region : titles)
    if (region != std::vector<std::string>{"K线"} && region.size() < 2) return false;
  return true;
}

// The lowest figure of each front K-line's price axis (the texts right of its plot, above its
// first sub-region's title), a K-line after another; an empty list while one has none drawn.
std::vector<double> LowestPriceMarks(const WindowTree& t) {
  std::vector<double> out;
  for (const WindowTree::T_View* v : t.FrontViews(33352)) {
    const int axisLeft = v->box.right - 75;
    int regionBottom = v->box.bottom;
    for (const WindowTree::T_Text& text : v->texts)
      if (text.box.left < axisLeft && text.box.top > v->box.top + 60 && text.text.find('(') != std::string::npos)
        regionBottom = std::min(regionBottom, text.box.top);
    double lowest = 0;
    bool any = false;
    for (const WindowTree::T_Text& text : v->texts) {
      if (text.box.left < axisLeft || text.box.top >= regionBottom || !IsFigure(text.text) ||
          text.text.find_first_of("%") != std::string::npos)
        continue;
      const double f = std::stod(text.text);
      lowest = any ? std::min(lowest, f) : f, any = true;
    }
    if (!any) return {};
    out.push_back(lowest);
  }
  return out;
}

struct T_BackTestCase {
  const char* name;
  int pageCommand;     // the 行情/特色功能 item that opens the page first (0: the start page)
  const char* window;  // the back test's window or the box that refuses it
};

// 特色功能 > 操盘回测 on a page whose K-lines show no trading indicator: the back
// test runs on 短线操盘 (on a daily chart its window, on another period a box that
// refuses it) and, once that is closed, the K-lines show the indicators they
// showed before (their main ones back, no 短线操盘).
class BackTestDisplayTest : public AnalysisDisplayTest, public ::testing::WithParamInterface<T_BackTestCase> {
 protected:
  BackTestDisplayTest() : m_case(GetParam()) {}
  T_BackTestCase m_case;
};

TEST_P(BackTestDisplayTest, TheBackTestLeavesTheChartAsItWas) {
  TerminalRun run(*m_display, m_dir / "home", m_dir / "run.log",
                  {"QTERM_WINDOW_TREE=" + m_tree.string(), "QTERM_TEXT_RECORD=1"});
  ASSERT_TRUE(run.WaitForMainFrame()) << run.Output() << run.Trace();
  if (m_case.pageCommand) {
    ASSERT_TRUE(e2e::TakeCaptionMenu(*m_display, m_tree, 2002, {m_case.pageCommand})) << TreeText();
  }
  std::vector<std::vector<std::string>> before, last;
  // (the page's K-lines drawn, their titles the same for 3 s of looks: the indicators come after the bars)
  int same = 0;
  const bool drawn = WaitUntil(
      [&] {
        before = KLineTitles(TreeText());
        same = KLinesDrawn(before) && before == last ? same + 1 : 0;
        last = before;
        return same >= 30;
      },
      120);
  Shot("1-kline");
  ASSERT_TRUE(drawn) << TreeText();
  const size_t kLines = std::count(before.begin(), before.end(), std::vector<std::string>{"K线"});
  std::vector<double> marks;
  ASSERT_TRUE(WaitUntil([&] { return (marks = LowestPriceMarks(Tree())).size() == kLines; }, 30)) << TreeText();
  ASSERT_EQ(Joined(before).find("短线操盘"), std::string::npos) << Joined(before);
  ASSERT_TRUE(e2e::TakeCaptionMenu(*m_display, m_tree, 2002, {2327})) << TreeText();
  e2e::T_Box shown;
  ASSERT_TRUE(WaitForDialog(m_case.window, &shown)) << TreeText();
  Shot("2-back-test");
  // the back test ran on 短线操盘
  EXPECT_NE(Joined(KLineTitles(TreeText())).find("短线操盘"), std::string::npos) << TreeText();
  bool closed = false;
  for (int press = 0; press < 3 && !closed; ++press) {
    // (the window takes the keys once clicked, in its caption)
    m_display->Click(shown.CentreX(), shown.top + 10);
    m_display->Key("Escape");
    closed = WaitUntil([&] { return e2e::DialogTitled(Tree(), m_case.window) == nullptr; }, 10);
  }
  ASSERT_TRUE(closed) << TreeText();
  std::vector<std::vector<std::string>> after;
  EXPECT_TRUE(WaitUntil([&] { return (after = KLineTitles(TreeText())) == before; }, 30))
      << "before: " << Joined(before) << "\nafter:  " << Joined(after);
  // each price axis on its own scale again, not on 短线操盘's from 0 (prices move little meanwhile)
  std::vector<double> marksAfter;
  EXPECT_TRUE(WaitUntil(
      [&] {
        marksAfter = LowestPriceMarks(Tree());
        if (marksAfter.size() != marks.size()) return false;
        for (size_t k = 0; k < marks.size(); ++k)
          if (marksAfter[k] < marks[k] * 0.9 || marksAfter[k] > marks[k] * 1.1) return false;
        return true;
      },
      30))
      << ::testing::PrintToString(marks) << " then " << ::testing::PrintToString(marksAfter);
  Shot("3-closed");
  EXPECT_FALSE(run.Exited()) << run.Output() << run.Trace();
}

// clang-format off
const T_BackTestCase kBackTestCases[] = {
  {"DailyKLineOfTheStartPage", 0, "量化统计"},
  {"MultiPeriodPage", 2309, "提示"},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Pages, BackTestDisplayTest, ::testing::ValuesIn(kBackTestCases),
                         [](const ::testing::TestParamInfo<T_BackTestCase>& info) { return info.param.name; });

}  // namespace
}  // namespace analysis_display
