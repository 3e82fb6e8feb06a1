// Condition screening of quoteterm under scripts/run on a real X display:
// the modeless 条件选股 window and the boxes it raises.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "CaptionRoad.h"
#include "RealDisplay.h"
#include "TempInstall.h"
#include "WindowTree.h"

namespace fs = std::filesystem;
using e2e::RealDisplay;
using e2e::T_Geometry;
using e2e::TerminalRun;
using e2e::WaitUntil;
using e2e::WindowTree;

namespace selection_display {
namespace {

const char kClass[] = "quoteterm";
// 保存方案 from the screening window's top left (its own caption included)
constexpr int kSaveSchemeX = 215, kSaveSchemeY = 362;

class SelectionDisplayTest : public e2e::DisplayFixture {
 protected:
  WindowTree Tree() const { return e2e::ReadTree(m_tree); }

  fs::path m_tree = m_dir / "window-tree.txt";
};

// 特色功能 > 选股器 > 条件选股器, then 保存方案 under a name with no condition
// chosen: the refusal comes over the screening window, where the user sees it.
TEST_F(SelectionDisplayTest, TheRefusedSchemeSaveIsShownOverTheScreeningWindow) {
  TerminalRun run(*m_display, m_dir / "home", m_dir / "run.log", {"QTERM_WINDOW_TREE=" + m_tree.string()});
  ASSERT_TRUE(run.WaitForMainFrame()) << run.Output() << run.Trace();
  ASSERT_TRUE(e2e::TakeCaptionMenu(*m_display, m_tree, 2002, {2305, 2306})) << qtest::ReadFile(m_tree);
  e2e::T_Box screening;
  ASSERT_TRUE(WaitUntil(
      [&] {
        const WindowTree t = Tree();
        const WindowTree::T_Top* d = e2e::DialogTitled(t, "条件选股");
        if (d) screening = d->box;
        return d != nullptr && screening.Width() > 300;
      },
      60))
      << qtest::ReadFile(m_tree);
  WaitUntil([&] { return e2e::DrawnPixels(Shot("screening"), screening.left, screening.top, screening.right,
                                          screening.bottom) > 3000; },
            30);
  // 保存方案: the name box first (no scheme is loaded)
  auto dialogs = [&] {
    const WindowTree t = Tree();
    return t.Dialogs().size();
  };
  const size_t before = dialogs();
  for (int click = 0; click < 3 && dialogs() == before; ++click) {
    m_display->Click(screening.left + kSaveSchemeX, screening.top + kSaveSchemeY);
    WaitUntil([&] { return dialogs() > before; }, 10);
  }
  ASSERT_GT(dialogs(), before) << "no name box\n" << qtest::ReadFile(m_tree);
  unsigned long nameBox = 0;
  const WindowTree named = Tree();
  for (const WindowTree::T_Top* top : named.Dialogs())
    if (top->text != "条件选股") nameBox = top->hwnd;
  m_display->Run("xdotool type --delay 60 plan1");
  m_display->Key("Return");
  // the refusal: a message box of its own
  const WindowTree::T_Top* box = nullptr;
  WindowTree t;
  ASSERT_TRUE(WaitUntil(
      [&] {
        t = Tree();
        box = nullptr;
        for (const WindowTree::T_Top* top : t.Dialogs())
          if (top->cls == "#32770" && top->hwnd != nameBox && top->text != "条件选股") box = top;
        return box != nullptr;
      },
      60))
      << qtest::ReadFile(m_tree);
  const e2e::T_Box b = box->box;
  Shot("refusal");
  // the window system keeps it above the screening window
  auto windowAt = [&](const e2e::T_Box& r) {
    unsigned long best = 0;
    long bestArea = 0;
    for (unsigned long id : m_display->VisibleWindows(kClass)) {
      T_Geometry g;
      if (!m_display->Geometry(id, &g)) continue;
      const bool holds = g.x <= r.CentreX() && r.CentreX() < g.x + g.width && g.y <= r.CentreY() &&
                         r.CentreY() < g.y + g.height;
      const long area = long(g.width) * g.height;
      if (holds && std::abs(g.width - r.Width()) < 40 && (!best || area < bestArea)) best = id, bestArea = area;
    }
    return best;
  };
  const unsigned long xBox = windowAt(b), xScreening = windowAt(screening);
  ASSERT_TRUE(xBox && xScreening && xBox != xScreening) << xBox << " " << xScreening;
  const std::string stacking = m_display->Run("xprop -root _NET_CLIENT_LIST_STACKING");
  std::vector<unsigned long> order;
  for (size_t at = stacking.find("0x"); at != std::string::npos; at = stacking.find("0x", at + 2))
    order.push_back(std::stoul(stacking.substr(at), nullptr, 16));
  auto place = [&](unsigned long id) { return std::find(order.begin(), order.end(), id) - order.begin(); };
  ASSERT_LT(place(xScreening), static_cast<long>(order.size())) << stacking;
  ASSERT_LT(place(xBox), static_cast<long>(order.size())) << stacking;
  EXPECT_GT(place(xBox), place(xScreening)) << "the box is under the screening window\n" << stacking;
  // Return answers it and the screening window stays
  m_display->Run("xdotool windowactivate --sync " + std::to_string(xBox) + " key Return");
  EXPECT_TRUE(WaitUntil(
      [&] {
        const WindowTree now = Tree();
        for (const WindowTree::T_Top* top : now.Dialogs())
          if (top->cls == "#32770" && top->hwnd != nameBox && top->text != "条件选股") return false;
        return e2e::DialogTitled(now, "条件选股") != nullptr;
      },
      30));
  EXPECT_FALSE(run.Exited()) << run.Output() << run.Trace();
}

}  // namespace
}  // namespace selection_display
