// The 大利市 page's pane in quoteterm under scripts/run on a real X display, as
// a user fills and keeps it: 买卖信息 and 买卖经纪 inserted from the pane's
// menu (插入内容 > 其他), Tab through its contents, the page left and opened
// again through 特色功能 > 大利市 > 大利市, then the terminal closed and started
// again in the same home. What each content draws is read back from the
// window tree's drawn texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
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

namespace hk_display {
namespace {

constexpr int kBigLucky = 33379, kBuySellInfo = 33365, kBuySellData = 33418;

struct T_Content {
  int type;
  std::vector<std::string> captions;
};
// the page's own panel, then the two inserted (买卖经纪 also draws its title "[name - code]")
const std::vector<T_Content> kContents = {{kBigLucky, {}},
                                          {kBuySellInfo, {"买盘十档", "卖盘十档", "买盘经纪", "卖盘经纪"}},
                                          {kBuySellData, {"买盘经纪", "卖盘经纪"}}};

class HongKongDisplayTest : public e2e::DisplayFixture {
 protected:
  WindowTree Tree() const { return e2e::ReadTree(m_tree); }
  // The pane's shown content (0: none of the page's).
  int Shown() const {
    const WindowTree t = Tree();
    for (const T_Content& c : kContents)
      if (!t.FrontViews(c.type).empty()) return c.type;
    return 0;
  }
  // The captions of the shown content of that type that are not drawn ("" all are).
  std::string Missing(int type) const {
    const WindowTree t = Tree();
    const auto views = t.FrontViews(type);
    if (views.empty()) return " (not shown)";
    std::string out;
    bool title = false;
    for (const T_Content& c : kContents) {
      if (c.type != type) continue;
      for (const std::string& caption : c.captions) {
        bool drawn = false;
        for (const WindowTree::T_Text& x : views.front()->texts) drawn = drawn || x.text.find(caption) != std::string::npos;
        if (!drawn) out += " " + caption;
      }
    }
    for (const WindowTree::T_Text& x : views.front()->texts)
      title = title || (x.text.size() > 4 && x.text.front() == '[' && x.text.back() == ']' &&
                        x.text.find(" - ") != std::string::npos);
    if (type == kBuySellData && !title) out += " [title]";
    return out;
  }
  std::string Texts(int type) const {
    const WindowTree t = Tree();
    std::string out;
    for (const WindowTree::T_View* v : t.FrontViews(type))
      for (const WindowTree::T_Text& x : v->texts) out += x.text + " | ";
    return out;
  }
  // A caption menu's road to a command, taken again from the caption when a pull-down did not show
  // (a click lost on a loaded machine); true once `done` holds.
  bool Road(int caption, const std::vector<int>& items, const std::function<bool()>& done) {
    for (int round = 0; round < 3; ++round) {
      if (e2e::TakeCaptionMenu(*m_display, m_tree, caption, items) && WaitUntil(done, 40)) return true;
      if (done()) return true;
      m_display->Key("Escape");
      WaitUntil([&] { return Tree().items.empty(); }, 10);
    }
    return false;
  }
  bool OpenBigLucky() {
    return Road(2002, {2310, 2311}, [&] { return Shown() != 0; });
  }
  // 插入内容 > 其他 > the type, from the menu of a right click on the shown content.
  bool Insert(int type, std::string* failed) {
    const int from = Shown();
    const WindowTree now = Tree();
    const auto views = now.FrontViews(from);
    if (views.empty()) return *failed = "no content shown", false;
    const e2e::T_Box b = views.front()->box;
    const WindowTree::T_Popup* item = nullptr;
    WindowTree t;
    auto popup = [&](int id, const std::string& text) { return (t = Tree(), item = t.Popup(id, text)) != nullptr; };
    // (a click on a broker's cell opens the broker's menu: other places until the view's own)
    bool menu = false;
    for (const auto& [x, y] : {std::pair{b.CentreX(), b.CentreY()}, {b.left + 30, b.top + 12}, {b.right - 30, b.bottom - 20}}) {
      m_display->Run("xdotool mousemove --sync " + std::to_string(x) + " " + std::to_string(y) + " click 3");
      if ((menu = WaitUntil([&] { return popup(0, "插入内容"); }, 15))) break;
      m_display->Key("Escape");
      WaitUntil([&] { return Tree().popups.empty(); }, 10);
    }
    if (!menu) return *failed = "no 插入内容 in the menus of " + std::to_string(from), false;
    // each pop-up opens under the pointer, else on the click
    for (const std::string& next : {std::string("其他"), std::string()}) {
      const e2e::T_Box at = item->box;
      m_display->Run("xdotool mousemove --sync " + std::to_string(at.CentreX()) + " " + std::to_string(at.CentreY()));
      auto shown = [&] { return next.empty() ? popup(type, "") : popup(0, next); };
      if (!WaitUntil(shown, 5)) {
        m_display->Click(at.CentreX(), at.CentreY());
        if (!WaitUntil(shown, 30)) return *failed = "no item " + (next.empty() ? std::to_string(type) : next), false;
      }
    }
    m_display->Click(item->box.CentreX(), item->box.CentreY());
    if (!WaitUntil([&] { return Shown() == type; }, 40)) return *failed = std::to_string(type) + " not shown", false;
    return true;
  }
  // The shown content in a tree the terminal described after everything done to it so far (0: no
  // answer came).
  int ShownNow() const {
    const std::string token = WindowTree::AskFresh(m_tree);
    WindowTree t;
    if (!WaitUntil([&] { return t.Read(m_tree) && t.asked == token; }, 60)) return 0;
    for (const T_Content& c : kContents)
      if (!t.FrontViews(c.type).empty()) return c.type;
    return 0;
  }
  // Tab through `count` of the pane's contents: the types shown in turn. A Tab the terminal took
  // without a switch (the keys went elsewhere) is given again after the content's menu was opened
  // and closed.
  std::vector<int> TabRound(size_t count) {
    std::vector<int> seen;
    for (size_t k = 0; k < count; ++k) {
      const int before = Shown();
      int now = before;
      for (int press = 0; press < 3 && (now == before || now == 0); ++press) {
        if (press > 0) {
          // the content's own menu opened and closed: the keys go to its pane again
          const WindowTree t = Tree();
          const auto views = t.FrontViews(before);
          if (!views.empty()) {
            const e2e::T_Box b = views.front()->box;
            m_display->Run("xdotool mousemove --sync " + std::to_string(b.CentreX()) + " " + std::to_string(b.CentreY()) +
                           " click 3");
            WaitUntil([&] { return !Tree().popups.empty(); }, 10);
            m_display->Key("Escape");
            WaitUntil([&] { return Tree().popups.empty(); }, 10);
          }
        }
        m_display->Key("Tab");
        if (!WaitUntil([&] { return Shown() != before && Shown() != 0; }, 5)) now = ShownNow();
        else now = Shown();
      }
      if (now == before || now == 0) break;
      seen.push_back(now);
    }
    return seen;
  }

  // A round of contents as the Tab shows them, from the page's own panel on.
  static std::vector<int> FromThePanel(std::vector<int> round) {
    const auto panel = std::find(round.begin(), round.end(), kBigLucky);
    if (panel != round.end()) std::rotate(round.begin(), panel, round.end());
    return round;
  }

  fs::path m_tree = m_dir / "window-tree.txt";
};

// Shown again, 买卖经纪 draws its title and headings; after a restart in the same home the pane
// holds every content it held, in its order, and 买卖信息 and 买卖经纪 draw their captions.
TEST_F(HongKongDisplayTest, TheBigLuckyPanesContentsComeBackDrawnAfterAReShowAndARestart) {
  const fs::path home = m_dir / "home";
  const std::vector<std::string> environment = {"QTERM_WINDOW_TREE=" + m_tree.string(), "QTERM_TEXT_RECORD=1"};
  std::vector<int> order;
  {
    TerminalRun run(*m_display, home, m_dir / "run-1.log", environment);
    ASSERT_TRUE(run.WaitForMainFrame()) << run.Output() << run.Trace();
    ASSERT_TRUE(OpenBigLucky()) << qtest::ReadFile(m_tree);
    ASSERT_EQ(Shown(), kBigLucky);
    std::string failed;
    for (int type : {kBuySellInfo, kBuySellData}) {
      ASSERT_TRUE(Insert(type, &failed)) << failed << "\n" << qtest::ReadFile(m_tree);
      EXPECT_TRUE(WaitUntil([&] { return Missing(type).empty(); }, 40))
          << type << " inserted, not drawn:" << Missing(type) << "\n" << Texts(type);
    }
    Shot("1-inserted");
    order = TabRound(kContents.size());
    ASSERT_EQ(order.size(), kContents.size()) << "Tab did not go round the pane's contents";
    ASSERT_EQ(order.back(), kBuySellData) << "Tab did not come back";
    // the page left for 行情's first page and opened again
    const WindowTree tree = Tree();
    const WindowTree::T_Menu* quotes = tree.Menu(2100);
    ASSERT_NE(quotes, nullptr) << qtest::ReadFile(m_tree);
    ASSERT_TRUE(Road(2000 + quotes->group, {2100}, [&] { return Shown() == 0; })) << "the page stayed\n"
                                                                                  << qtest::ReadFile(m_tree);
    ASSERT_TRUE(OpenBigLucky()) << qtest::ReadFile(m_tree);
    EXPECT_TRUE(WaitUntil([&] { return Shown() == kBuySellData && Missing(kBuySellData).empty(); }, 40))
        << "shown again, not drawn:" << Missing(kBuySellData) << "\n" << Texts(kBuySellData);
    Shot("2-shown-again");
    ASSERT_FALSE(run.Exited()) << run.Trace();
    run.Terminate();  // a close request: the pages saved as at the exit
  }
  TerminalRun run(*m_display, home, m_dir / "run-2.log", environment);
  ASSERT_TRUE(run.WaitForMainFrame()) << run.Output() << run.Trace();
  ASSERT_TRUE(OpenBigLucky()) << qtest::ReadFile(m_tree);
  const std::vector<int> after = TabRound(kContents.size());
  EXPECT_EQ(FromThePanel(after), FromThePanel(order)) << "the pane's contents after the restart";
  for (int type : {kBuySellInfo, kBuySellData}) {
    for (int turn = 0; turn < int(kContents.size()) && Shown() != type; ++turn) TabRound(1);
    EXPECT_TRUE(WaitUntil([&] { return Missing(type).empty(); }, 40))
        << type << " after the restart, not drawn:" << Missing(type) << "\n" << Texts(type);
    Shot("3-restarted-" + std::to_string(type));
  }
  EXPECT_FALSE(run.Exited()) << run.Trace();
}

}  // namespace
}  // namespace hk_display
