// The analysis windows of quoteterm under scripts/run on a real X display: what
// a key or a back test leaves of what the user set up.
#include <gtest/gtest.h>

#include <algorithm>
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
              return d != nullptr && box->Width() > 200;
            },
            60))
      return false;
    WaitUntil([&] { return e2e::DrawnPixels(Shot("dialog"), box->left, box->top, box->right, box->bottom) > 3000; }, 30);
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

// The indicators a chart title names (each "NAME:figure" as its name; the figures move with the market).
std::vector<std::string> TitleNames(const std::string& title) {
  std::vector<std::string> out;
  std::istringstream words(title);
  for (std::string w; words >> w;) {
    const size_t colon = w.find(':');
    if (colon != std::string::npos)
      w = w.substr(0, colon);
    else if (w[0] == '-' || w[0] == '+' || w[0] == '.' || (w[0] >= '0' && w[0] <= '9'))
      continue;
    if (!w.empty()) out.push_back(w);
  }
  return out;
}

// The regions' titles of the front page's K-line (the tree's "title" lines after its
// "view 33352" line), as names; empty when none is shown.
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
      inKLine = type == 33352 && front == 1 && out.empty();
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

// 特色功能 > 操盘回测 on the start page's daily K-line, which shows no trading
// indicator: the back test runs on 短线操盘 and, once its window is closed, the
// chart shows the indicators it showed before (its main one back, no 短线操盘).
TEST_F(AnalysisDisplayTest, TheBackTestLeavesTheChartAsItWas) {
  TerminalRun run(*m_display, m_dir / "home", m_dir / "run.log", {"QTERM_WINDOW_TREE=" + m_tree.string()});
  ASSERT_TRUE(run.WaitForMainFrame()) << run.Output() << run.Trace();
  std::vector<std::vector<std::string>> before;
  ASSERT_TRUE(WaitUntil(
      [&] {
        // every region's title with its lines named (the figures come with the bars)
        before = KLineTitles(TreeText());
        return before.size() >= 2 && std::all_of(before.begin(), before.end(), [](const auto& r) { return r.size() >= 2; }) &&
               before[0].size() >= 4;
      },
      60))
      << TreeText();
  Shot("1-kline");
  ASSERT_EQ(Joined(before).find("短线操盘"), std::string::npos) << Joined(before);
  ASSERT_TRUE(e2e::TakeCaptionMenu(*m_display, m_tree, 2002, {2327})) << TreeText();
  e2e::T_Box quant;
  ASSERT_TRUE(WaitForDialog("量化统计", &quant)) << TreeText();
  Shot("2-back-test");
  // the back test ran on 短线操盘
  EXPECT_NE(Joined(KLineTitles(TreeText())).find("短线操盘"), std::string::npos) << TreeText();
  bool closed = false;
  for (int press = 0; press < 3 && !closed; ++press) {
    // (the window takes the keys once clicked, in its caption)
    m_display->Click(quant.CentreX(), quant.top + 10);
    m_display->Key("Escape");
    closed = WaitUntil([&] { return e2e::DialogTitled(Tree(), "量化统计") == nullptr; }, 10);
  }
  ASSERT_TRUE(closed) << TreeText();
  std::vector<std::vector<std::string>> after;
  EXPECT_TRUE(WaitUntil([&] { return (after = KLineTitles(TreeText())) == before; }, 30))
      << "before: " << Joined(before) << "\nafter:  " << Joined(after);
  Shot("3-closed");
  EXPECT_FALSE(run.Exited()) << run.Output() << run.Trace();
}

}  // namespace
}  // namespace analysis_display
