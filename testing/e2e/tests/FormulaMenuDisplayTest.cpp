// A formula the user writes, in quoteterm under scripts/run on a real X
// display: made in the formula editor (公式管理 > 新建), it is offered by the
// K-line's menu (所有指标 > 用户指标) drawn as the menus around it, and chosen
// there it is drawn on the chart.
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "CaptionRoad.h"
#include "RealDisplay.h"
#include "TempInstall.h"
#include "WindowTree.h"

namespace fs = std::filesystem;
using e2e::T_Box;
using e2e::TerminalRun;
using e2e::WaitUntil;
using e2e::WindowTree;

namespace formula_menu_display {
namespace {

// the tool bar's 公式管理
constexpr int kManagerX = 484, kManagerY = 76;
// from the manager's top left (its caption included): 新建; from the editor's: the name, the text, 保存
constexpr int kNewX = 436, kNewY = 100, kNameX = 140, kNameY = 45, kTextX = 303, kTextY = 298, kSaveX = 465,
              kSaveY = 503;
const char kFormula[] = "QXLINE";

class FormulaMenuDisplayTest : public e2e::DisplayFixture {
 protected:
  WindowTree Tree() const { return e2e::ReadTree(m_tree); }
  std::string TreeText() const { return qtest::ReadFile(m_tree); }
  // A shown window whose caption holds the text (false: none within the limit).
  bool WaitForWindow(const std::string& caption, T_Box* box, int seconds = 30) const {
    return WaitUntil(
        [&] {
          const WindowTree t = Tree();
          for (const WindowTree::T_Top* d : t.Dialogs())
            if (d->text.find(caption) != std::string::npos && d->box.Width() > 200) return *box = d->box, true;
          return false;
        },
        seconds);
  }
  bool Gone(const std::string& caption) const {
    const WindowTree t = Tree();
    for (const WindowTree::T_Top* d : t.Dialogs())
      if (d->text.find(caption) != std::string::npos) return false;
    return true;
  }
  // The shown pop-up menu item of that text's start, waited for.
  bool WaitForItem(const std::string& text, WindowTree::T_Popup* item, int seconds = 10) const {
    return WaitUntil(
        [&] {
          const WindowTree t = Tree();
          for (const WindowTree::T_Popup& p : t.popups)
            if (p.text.rfind(text, 0) == 0) return *item = p, true;
          return false;
        },
        seconds);
  }
  // Whether a shown window (the spirit) draws the text in two places: in its box and in its list.
  bool Listed(const std::string& text) const {
    const WindowTree t = Tree();
    for (const WindowTree::T_Top* d : t.Dialogs()) {
      std::set<int> tops;
      for (const WindowTree::T_Text& x : t.Drawn(d->hwnd))
        if (x.text.rfind(text, 0) == 0) tops.insert(x.box.top);
      if (tops.size() >= 2) return true;
    }
    return false;
  }
  // The texts drawn in the shown windows, with their tops.
  std::string DialogTexts() const {
    const WindowTree t = Tree();
    std::string out;
    for (const WindowTree::T_Top* d : t.Dialogs())
      for (const WindowTree::T_Text& x : t.Drawn(d->hwnd)) out += x.text + "@" + std::to_string(x.box.top) + " ";
    return out;
  }
  void Point(const T_Box& b) const {
    m_display->Run("xdotool mousemove --sync " + std::to_string(b.CentreX()) + " " + std::to_string(b.CentreY()));
  }

  fs::path m_tree = m_dir / "window-tree.txt";
};

TEST_F(FormulaMenuDisplayTest, AFormulaMadeInTheEditorIsOfferedAndDrawnByTheKLine) {
  TerminalRun run(*m_display, m_dir / "home", m_dir / "run.log",
                  {"QTERM_WINDOW_TREE=" + m_tree.string(), "QTERM_TEXT_RECORD=1"});
  ASSERT_TRUE(run.WaitForMainFrame()) << run.Output() << run.Trace();
  T_Box kline;
  ASSERT_TRUE(WaitUntil(
      [&] {
        const WindowTree t = Tree();
        const auto views = t.FrontViews(33352);
        return !views.empty() && (kline = views[0]->box, true);
      },
      60))
      << TreeText();

  // 公式管理 > 新建 > 指标公式: the editor
  T_Box manager, editor;
  for (int click = 0; click < 3 && !WaitForWindow("公式管理", &manager, 10); ++click)
    m_display->Click(kManagerX, kManagerY);
  ASSERT_TRUE(WaitForWindow("公式管理", &manager)) << TreeText();
  Shot("1-manager");
  WindowTree::T_Popup kind;
  for (int click = 0; click < 3 && !WaitForItem("指标公式", &kind, 5); ++click)
    m_display->Click(manager.left + kNewX, manager.top + kNewY);
  ASSERT_TRUE(WaitForItem("指标公式", &kind)) << TreeText();
  m_display->Click(kind.box.CentreX(), kind.box.CentreY());
  ASSERT_TRUE(WaitForWindow("技术指标公式", &editor)) << TreeText();
  WaitUntil(
      [&] { return e2e::DrawnPixels(Shot("2-editor"), editor.left, editor.top, editor.right, editor.bottom) > 3000; },
      20);
  m_display->Click(editor.left + kNameX, editor.top + kNameY);
  m_display->Run(std::string("xdotool type --delay 80 ") + kFormula);
  m_display->Click(editor.left + kTextX, editor.top + kTextY);
  m_display->Run("xdotool type --delay 80 'M:MA(CLOSE,5);'");
  Shot("3-written");
  m_display->Click(editor.left + kSaveX, editor.top + kSaveY);
  ASSERT_TRUE(WaitUntil([&] { return Gone("技术指标公式"); }, 30)) << "the editor stays\n" << TreeText();
  Shot("4-saved");
  for (int press = 0; press < 3 && !Gone("公式管理"); ++press) {
    m_display->Click(manager.CentreX(), manager.top + 10);
    m_display->Key("Escape");
    WaitUntil([&] { return Gone("公式管理"); }, 10);
  }
  ASSERT_TRUE(Gone("公式管理")) << TreeText();

  // its name typed: the spirit lists it below what was typed, as it lists the shipped indicators
  std::string keys;
  for (const char* c = kFormula; *c; ++c) keys += std::string(keys.empty() ? "" : " ") + *c;
  m_display->Key(keys);
  EXPECT_TRUE(WaitUntil([&] { return Listed(kFormula); }, 30)) << "the spirit does not list " << kFormula << ": "
                                                              << DialogTexts();
  Shot("4-spirit");
  auto spiritShown = [&] {
    const WindowTree t = Tree();
    return !t.Dialogs().empty();
  };
  for (int press = 0; press < 3 && spiritShown(); ++press) {
    m_display->Key("Escape");
    WaitUntil([&] { return !spiritShown(); }, 10);
  }

  // the K-line's menu: 所有指标 > 用户指标 > the formula
  WindowTree::T_Popup all, group, formula;
  // (a right click on a curve opens the curve's menu: points of the plot's top left, under its title, till one
  // opens the region's)
  const std::pair<int, int> points[] = {{60, 75}, {30, 70}, {90, 80}, {60, 110}};
  for (size_t k = 0; k < std::size(points) && !WaitForItem("所有指标", &all, 3); ++k) {
    m_display->Key("Escape");
    m_display->Click(kline.left + points[k].first, kline.top + points[k].second, 3);
  }
  ASSERT_TRUE(WaitForItem("所有指标", &all)) << TreeText();
  Point(all.box);
  ASSERT_TRUE(WaitForItem("用户指标", &group)) << "所有指标 offers no 用户指标\n" << TreeText();
  Point(group.box);
  ASSERT_TRUE(WaitForItem(kFormula, &formula)) << "用户指标 does not offer " << kFormula << "\n" << TreeText();
  const qtest::RgbaImage menus = Shot("5-menus");
  // each menu window on the ground of the first (the skin's menu colour)
  std::map<unsigned long, T_Box> windows;
  {
    const WindowTree t = Tree();
    for (const WindowTree::T_Top& top : t.tops)
      if (top.cls == "#32768") windows[top.hwnd] = top.box;
  }
  ASSERT_GE(windows.size(), 3u) << TreeText();
  auto ground = [&](const T_Box& b) {
    return qtest::MostCommonColour(e2e::Crop(menus, b.left + 3, b.top + 3, b.right - 3, b.bottom - 3));
  };
  const uint32_t first = ground(windows[all.hwnd]);
  for (const auto& [hwnd, box] : windows)
    EXPECT_TRUE(qtest::ColoursNear(ground(box), first, 3))
        << "menu " << hwnd << " at " << box.left << "," << box.top << " has another ground";

  // chosen: drawn on the chart, its title naming it with its line M, the 5-day average of the closes,
  // which the main title's MA5 shows too
  m_display->Click(formula.box.CentreX(), formula.box.CentreY());
  std::string line, ma5;
  EXPECT_TRUE(WaitUntil(
      [&] {
        const std::string text = TreeText();
        auto figure = [&](const std::string& start, const std::string& label) {
          const size_t at = text.find("\ntitle " + start);
          const size_t end = at == std::string::npos ? at : text.find('\n', at + 1);
          const size_t l = at == std::string::npos ? at : text.find(" " + label, at);
          if (l == std::string::npos || l > end) return std::string();
          const size_t from = l + 1 + label.size();
          return text.substr(from, text.find_first_of(" \n", from) - from);
        };
        line = figure(kFormula, "M:");
        ma5 = figure("松禾", "MA5:");
        return !line.empty() && line == ma5;
      },
      30))
      << "M:" << line << " MA5:" << ma5 << "\n"
      << TreeText();
  Shot("6-drawn");
  EXPECT_FALSE(run.Exited()) << run.Output() << run.Trace();
}

}  // namespace
}  // namespace formula_menu_display
