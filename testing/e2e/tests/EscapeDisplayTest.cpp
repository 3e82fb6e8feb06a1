// Escape on the frame's own windows in quoteterm under scripts/run on a real X
// display, pressed as the window shows, without a click in it: the window a
// user opened goes, and the frame stays.
#include <gtest/gtest.h>

#include <filesystem>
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

namespace escape_display {
namespace {

struct T_EscapeCase {
  const char* name;
  int caption;  // the caption menu (0: the tool bar's button at x, y)
  std::vector<int> items;
  int x, y;
  const char* window;  // a part of the window's caption
};

class EscapeDisplayTest : public e2e::DisplayFixture, public ::testing::WithParamInterface<T_EscapeCase> {
 protected:
  WindowTree Tree() const { return e2e::ReadTree(m_tree); }
  bool Shown(const std::string& caption, T_Box* box = nullptr) const {
    const WindowTree t = Tree();
    for (const WindowTree::T_Top* d : t.Dialogs())
      if (d->text.find(caption) != std::string::npos && d->box.Width() > 100) {
        if (box) *box = d->box;
        return true;
      }
    return false;
  }

  fs::path m_tree = m_dir / "window-tree.txt";
};

TEST_P(EscapeDisplayTest, EscapeClosesTheWindow) {
  const T_EscapeCase& c = GetParam();
  TerminalRun run(*m_display, m_dir / "home", m_dir / "run.log", {"QTERM_WINDOW_TREE=" + m_tree.string()});
  ASSERT_TRUE(run.WaitForMainFrame()) << run.Output() << run.Trace();
  ASSERT_TRUE(WaitUntil([&] { return !Tree().views.empty(); }, 60));
  T_Box box;
  for (int tries = 0; tries < 3 && !WaitUntil([&] { return Shown(c.window, &box); }, 10); ++tries) {
    if (c.caption)
      ASSERT_TRUE(e2e::TakeCaptionMenu(*m_display, m_tree, c.caption, c.items)) << qtest::ReadFile(m_tree);
    else
      m_display->Click(c.x, c.y);
  }
  ASSERT_TRUE(Shown(c.window, &box)) << qtest::ReadFile(m_tree);
  WaitUntil([&] { return e2e::DrawnPixels(Shot("1-shown"), box.left, box.top, box.right, box.bottom) > 1000; }, 20);
  bool gone = false;
  // (no click first: the window shown holds the keys, as the user meets it)
  for (int press = 0; press < 3 && !gone; ++press) {
    m_display->Key("Escape");
    gone = WaitUntil([&] { return !Shown(c.window); }, 10);
  }
  Shot("2-escape");
  EXPECT_TRUE(gone) << "Escape leaves " << c.window << ", focus "
                    << m_display->Run("xdotool getwindowfocus getwindowgeometry") << qtest::ReadFile(m_tree);
  EXPECT_FALSE(run.Exited()) << run.Output() << run.Trace();
}

// clang-format off
const T_EscapeCase kCases[] = {
  {"About", 2006, {2554}, 0, 0, "关于"},
  // the tool bar's 即时监控: the immediate monitoring window
  {"ImmediateMonitoring", 0, {}, 421, 76, "即时监"},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Windows, EscapeDisplayTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<T_EscapeCase>& info) { return info.param.name; });

}  // namespace
}  // namespace escape_display
