// The main tool bar of quoteterm under scripts/run on a real X display: what
// its page buttons open and how its layout buttons look on the pages.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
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

namespace toolbar_display {
namespace {

// The group buttons of the maximised frame's tool bar on the 1600 x 1000 screen (centres):
// the upper row 表 (行情) ..., the lower row × (关闭窗口), 新 (保存页面), ⊟ (添加下视图), ⊞ (添加左视图).
struct T_Button {
  const char* name;
  int x, y;
};
constexpr T_Button kReport{"表", 52, 50}, kClose{"×", 52, 76}, kSavePage{"新", 78, 76}, kBelow{"⊟", 104, 76},
    kLeft{"⊞", 130, 76};
// the right group's 我的板块 (its picture above its caption)
constexpr T_Button kMyBlocks{"我的板块", 790, 60};

class ToolBarDisplayTest : public e2e::DisplayFixture {
 protected:
  WindowTree Tree() const { return e2e::ReadTree(m_tree); }
  std::string TreeText() const { return qtest::ReadFile(m_tree); }
  // Whether the front page shows a view of the type.
  bool InFront(int type) const {
    const WindowTree t = Tree();
    return !t.FrontViews(type).empty();
  }
  size_t DialogCount() const {
    const WindowTree t = Tree();
    return t.Dialogs().size();
  }
  qtest::RgbaImage Screen() const {
    qtest::RgbaImage image;
    m_display->Screen(&image);
    return image;
  }
  // The frame up with its start page's report in front.
  void StartPage(TerminalRun& run) {
    ASSERT_TRUE(run.WaitForMainFrame()) << run.Output() << run.Trace();
    ASSERT_TRUE(WaitUntil([&] { return InFront(33358); }, 90)) << TreeText();
  }
  // The strongest channel of a button's symbol (its ground is dark; a disabled symbol is drawn in the
  // face's line colour, an enabled one in its ink and accent).
  static int SymbolInk(const qtest::RgbaImage& image, const T_Button& b) {
    int ink = 0;
    for (int y = b.y - 8; y <= b.y + 8; ++y)
      for (int x = b.x - 8; x <= b.x + 8; ++x) {
        const uint8_t* p = image.At(x, y);
        ink = std::max({ink, int(p[0]), int(p[1]), int(p[2])});
      }
    return ink;
  }
  void Press(const T_Button& b) {
    m_display->Click(b.x, b.y);
    m_display->Run("xdotool mousemove --sync 500 750");
  }

  fs::path m_tree = m_dir / "window-tree.txt";
};

// On a system page the buttons that change a page's layout are drawn disabled
// (× ⊟ ⊞ as dim as a disabled button's face gives); on a page the user saved
// as his own they are drawn as the enabled buttons beside them.
TEST_F(ToolBarDisplayTest, LayoutButtonsAreDisabledOnSystemPagesOnly) {
  TerminalRun run(*m_display, m_dir / "home", m_dir / "run.log", {"QTERM_WINDOW_TREE=" + m_tree.string()});
  StartPage(run);
  m_display->Run("xdotool mousemove --sync 500 750");
  const T_Button* layout[] = {&kClose, &kBelow, &kLeft};
  auto drawn = [&](bool enabled) {
    const qtest::RgbaImage now = Screen();
    const int bright = SymbolInk(now, kSavePage);
    for (const T_Button* b : layout)
      if ((SymbolInk(now, *b) * 3 > bright * 2) != enabled) return false;
    return bright > 150;
  };
  EXPECT_TRUE(WaitUntil([&] { return drawn(false); }, 30)) << "the system page's layout buttons look enabled";
  Shot("1-system-page");
  // 新: the page saved under a name of the user's
  const size_t before = DialogCount();
  for (int click = 0; click < 3 && DialogCount() == before; ++click) {
    Press(kSavePage);
    WaitUntil([&] { return DialogCount() > before; }, 10);
  }
  ASSERT_GT(DialogCount(), before) << "no name box\n" << TreeText();
  m_display->Run("xdotool type --delay 60 mine1");
  m_display->Key("Return");
  ASSERT_TRUE(WaitUntil([&] { return DialogCount() == before; }, 30)) << TreeText();
  EXPECT_TRUE(WaitUntil([&] { return drawn(true); }, 30)) << "the user's page's layout buttons look disabled";
  Shot("2-user-page");
  EXPECT_FALSE(run.Exited()) << run.Output() << run.Trace();
}

// 表 brings the quote page (行情) forward from another page; 我的板块 lists the
// user's blocks and its first entry opens that block, its rows filled, on the 自选股 page.
TEST_F(ToolBarDisplayTest, TheReportAndMyBlocksButtonsOpenTheirPages) {
  TerminalRun run(*m_display, m_dir / "home", m_dir / "run.log",
                  {"QTERM_WINDOW_TREE=" + m_tree.string(), "QTERM_TEXT_RECORD=1"});
  StartPage(run);
  ASSERT_TRUE(e2e::TakeCaptionMenu(*m_display, m_tree, 2002, {2309})) << TreeText();
  ASSERT_TRUE(WaitUntil([&] { return InFront(33402); }, 60)) << TreeText();
  Shot("1-multi-period");
  bool back = false;
  for (int click = 0; click < 3 && !back; ++click) {
    Press(kReport);
    back = WaitUntil([&] { return InFront(33358); }, 10);
  }
  Shot("2-report");
  EXPECT_TRUE(back) << "表 leaves the page\n" << TreeText();

  // 我的板块: its pull-down of the blocks
  const WindowTree::T_Item* first = nullptr;
  WindowTree t;
  for (int click = 0; click < 3 && !first; ++click) {
    Press(kMyBlocks);
    WaitUntil(
        [&] {
          t = Tree();
          first = nullptr;
          for (const WindowTree::T_Item& i : t.items)
            if (i.id >= 12400 && i.id < 12600 && (!first || i.box.top < first->box.top)) first = &i;
          return first != nullptr;
        },
        10);
  }
  Shot("3-my-blocks");
  ASSERT_NE(first, nullptr) << "我的板块 lists no block\n" << TreeText();
  const std::string block = first->text;
  const e2e::T_Box at = first->box;
  m_display->Click(at.CentreX(), at.CentreY());
  m_display->Run("xdotool mousemove --sync 500 750");
  EXPECT_TRUE(WaitUntil([&] { return InFront(33416); }, 30)) << "the block " << block << " shows on no watch list\n"
                                                             << TreeText();
  Shot("4-block");
  // its rows filled: at 10:00 every merch of the market has traded (no "-" of a figure not come)
  int dashes = -1;
  EXPECT_TRUE(WaitUntil(
      [&] {
        const WindowTree now = Tree();
        const auto lists = now.FrontViews(33416);
        if (lists.empty()) return false;
        dashes = 0;
        int figures = 0;
        for (const WindowTree::T_Text& text : lists[0]->texts)
          text.text == "-" ? ++dashes : figures += qtest::ParseFigure(text.text).has_value();
        return figures > 20 && dashes == 0;
      },
      60))
      << dashes << " figures not shown\n"
      << TreeText();
  Shot("5-block-rows");
  EXPECT_FALSE(run.Exited()) << run.Output() << run.Trace();
}

}  // namespace
}  // namespace toolbar_display
