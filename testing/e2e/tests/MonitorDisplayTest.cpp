// The monitoring and Hong Kong panels as a user opens them in quoteterm under
// scripts/run on a real X display: through the caption menu 特色功能, its
// pull-down and sub pull-down, to a view that shows data. The windows' places
// come from the frame's window tree (QTERM_WINDOW_TREE), the pull-downs'
// places on the screen from the window system.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "RealDisplay.h"
#include "TempInstall.h"

namespace fs = std::filesystem;
using e2e::RealDisplay;
using e2e::T_Geometry;
using e2e::TerminalRun;
using e2e::WaitUntil;

namespace {

struct T_MonitorBox {
  int left = 0, top = 0, right = 0, bottom = 0;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
};

// What the tree file holds of captions, pull-down items (with their window), and shown views.
struct T_Tree {
  std::map<int, T_MonitorBox> captions;
  std::map<int, std::pair<unsigned long, T_MonitorBox>> items;
  std::map<unsigned long, T_MonitorBox> tops;
  std::vector<std::pair<int, T_MonitorBox>> frontViews;
};

T_Tree ReadTree(const fs::path& file) {
  T_Tree t;
  std::istringstream in(qtest::ReadFile(file));
  for (std::string line; std::getline(in, line);) {
    std::istringstream l(line);
    std::string kind;
    l >> kind;
    T_MonitorBox b;
    if (kind == "caption") {
      int id = 0;
      l >> id >> b.left >> b.top >> b.right >> b.bottom;
      t.captions[id] = b;
    } else if (kind == "top") {
      unsigned long h = 0;
      std::string cls;
      l >> h >> cls >> b.left >> b.top >> b.right >> b.bottom;
      t.tops[h] = b;
    } else if (kind == "item") {
      unsigned long h = 0;
      int id = 0;
      l >> h >> id >> b.left >> b.top >> b.right >> b.bottom;
      t.items[id] = {h, b};
    } else if (kind == "view") {
      int id = 0, active = 0, front = 0;
      std::string cls;
      l >> id >> cls >> active >> front >> b.left >> b.top >> b.right >> b.bottom;
      if (front) t.frontViews.emplace_back(id, b);
    }
  }
  return t;
}

class MonitorDisplayTest : public e2e::DisplayFixture {
 protected:
  MonitorDisplayTest() : DisplayFixture("monitor-display") {}
  void SetUp() override {
    DisplayFixture::SetUp();
    if (HasFatalFailure()) return;
    m_tree = m_dir / "tree.txt";
  }
  T_Tree Tree() const { return ReadTree(m_tree); }

  // Where the window system shows a pull-down of the program: the visible
  // window of the program's class whose size is the pull-down's.
  bool OnScreen(const T_MonitorBox& top, T_Geometry* at) const {
    for (unsigned long w : m_display->VisibleWindows("quoteterm")) {
      T_Geometry g;
      if (m_display->Geometry(w, &g) && g.width == top.Width() && g.height == top.Height()) {
        *at = g;
        return true;
      }
    }
    return false;
  }
  // The screen point of a pull-down item's centre; false while it is not shown.
  bool ItemPoint(int command, int* x, int* y) const {
    const T_Tree t = Tree();
    const auto item = t.items.find(command);
    if (item == t.items.end()) return false;
    const auto top = t.tops.find(item->second.first);
    T_Geometry g;
    if (top == t.tops.end() || !OnScreen(top->second, &g)) return false;
    const T_MonitorBox& b = item->second.second;
    *x = g.x + (b.left + b.right) / 2 - top->second.left;
    *y = g.y + (b.top + b.bottom) / 2 - top->second.top;
    return true;
  }
  // 特色功能, then the items of the path (all but the last opened under the pointer).
  bool TakeCaptionMenu(const std::vector<int>& path, std::string* failed) {
    T_MonitorBox c;
    if (!WaitUntil(
            [&] {
              const T_Tree t = Tree();
              const auto caption = t.captions.find(2002);
              if (caption == t.captions.end() || caption->second.Width() <= 0) return false;
              c = caption->second;
              return true;
            },
            60))
      return *failed = "no caption 特色功能", false;
    for (size_t k = 0; k < path.size(); ++k) {
      int x = 0, y = 0;
      bool shown = false;
      for (int round = 0; round < 3 && !shown; ++round) {
        if (k == 0) m_display->Click((c.left + c.right) / 2, (c.top + c.bottom) / 2);
        // (a sub-menu's items once its item was taken: no second try, so a loaded terminal's time)
        shown = WaitUntil([&] { return ItemPoint(path[k], &x, &y); }, k == 0 ? 10 : 30);
        if (k > 0) break;
      }
      if (!shown) return *failed = "item " + std::to_string(path[k]) + " not shown", false;
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      if (k + 1 < path.size()) {
        m_display->Run("xdotool mousemove --sync " + std::to_string(x) + " " + std::to_string(y));
        int nx = 0, ny = 0;
        if (!WaitUntil([&] { return ItemPoint(path[k + 1], &nx, &ny); }, 3)) m_display->Click(x, y);
      } else {
        m_display->Click(x, y);
      }
    }
    return true;
  }
  bool FrontView(int type, T_MonitorBox* box) const {
    for (const auto& [id, b] : Tree().frontViews)
      if (id == type && b.Width() > 20 && b.Height() > 20) {
        *box = b;
        return true;
      }
    return false;
  }
  // Distinct colours other than the background in a view's place on the screen.
  int Colours(const qtest::RgbaImage& image, const T_MonitorBox& b) const {
    std::set<uint32_t> seen;
    const uint8_t* bg = image.At(std::max(0, b.left), std::max(0, b.top));
    for (int y = std::max(0, b.top); y < std::min(image.height, b.bottom); ++y)
      for (int x = std::max(0, b.left); x < std::min(image.width, b.right); ++x) {
        const uint8_t* p = image.At(x, y);
        if (std::abs(p[0] - bg[0]) + std::abs(p[1] - bg[1]) + std::abs(p[2] - bg[2]) > 60)
          seen.insert(uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2]);
      }
    return static_cast<int>(seen.size());
  }

  fs::path m_tree;
};

// 特色功能 > 大利市 > 小大利市: the small Hong Kong quote panel with a stock's
// quote, its order levels and broker queues, in the colours of rises and falls.
TEST_F(MonitorDisplayTest, TheSmallHongKongPanelOpensFromItsSubMenuWithAQuote) {
  TerminalRun run(*m_display, m_dir / "home", m_dir / "run.log", {"QTERM_WINDOW_TREE=" + m_tree.string()});
  ASSERT_TRUE(run.WaitForMainFrame()) << run.Output() << run.Trace();
  std::string failed;
  const bool taken = TakeCaptionMenu({2310, 2312}, &failed);
  m_display->Shot(m_pictures / "1-menu.png");
  ASSERT_TRUE(taken) << failed << "\n" << qtest::ReadFile(m_tree);
  T_MonitorBox box;
  ASSERT_TRUE(WaitUntil([&] { return FrontView(33380, &box); }, 30)) << qtest::ReadFile(m_tree);
  qtest::RgbaImage image;
  const bool data = WaitUntil(
      [&] {
        m_display->Screen(&image);
        // the rows of high, low, open and close hold values beside their captions
        return Colours(image, box) >= 4 &&
               e2e::DrawnPixels(image, box.left + 80, box.top + 28, box.right, std::min(box.bottom, box.top + 150)) > 200;
      },
      60);
  qtest::WritePng(m_pictures / "2-small-panel.png", e2e::Crop(image, box.left, box.top, box.right, box.bottom));
  EXPECT_TRUE(data) << "captions only: the panel shows no merch";
  run.Terminate();
}

}  // namespace
