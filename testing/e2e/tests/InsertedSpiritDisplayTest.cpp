// The keyboard spirit over a view inserted into a chart page, in quoteterm
// under scripts/run on a real X display: what the view cannot take (a merch
// without options on the T-quote, a short cut on 券商进出) goes where it goes
// from any view, read back from the window tree with the drawn texts.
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

namespace inserted_spirit_display {
namespace {

constexpr int kKLine = 33352, kReport = 33358;

struct T_InsertedCase {
  const char* name;
  const char* page;  // a code chosen first, for its chart page ("" the start page)
  std::vector<std::string> path;  // the K-line's context menu, by the items' texts
  int command;  // the inserted view's (its last item)
  const char* typed;
  int shown;  // the view type then active
  const char* names;  // the merch the page then names ("" any)
};

class InsertedSpiritDisplayTest : public e2e::DisplayFixture, public ::testing::WithParamInterface<T_InsertedCase> {
 protected:
  WindowTree Tree() const { return e2e::ReadTree(m_tree); }
  int ActiveType() const {
    const WindowTree t = Tree();
    for (const WindowTree::T_View& v : t.views)
      if (v.active && v.front) return v.id;
    return 0;
  }
  bool FrontView(int type, WindowTree::T_View* out = nullptr) const {
    const WindowTree t = Tree();
    const auto views = t.FrontViews(type);
    if (views.empty()) return false;
    if (out) *out = *views.front();
    return true;
  }
  // The drawn texts of the front views of that type (0: every type), one line.
  std::string FrontTexts(int type) const {
    const WindowTree t = Tree();
    std::string out;
    for (const WindowTree::T_View& v : t.views)
      if (v.front && (!type || v.id == type))
        for (const WindowTree::T_Text& x : v.texts) out += x.text + " ";
    return out;
  }
  // Whether a view of the page (its panel) names the merch.
  bool PageNames(const std::string& code) const { return FrontTexts(0).find("(" + code + ")") != std::string::npos; }
  // The text typed and chosen with Return once the spirit lists it.
  void Choose(const std::string& text) {
    std::string keys;
    for (char c : text) keys += std::string(keys.empty() ? "" : " ") + c;
    m_display->Key(keys);
    WaitUntil([] { return false; }, 2);
    m_display->Key("Return");
  }
  // A right click at the point, then the pop-ups' items by their texts, the last by its command.
  bool TakeContext(const T_Box& at, const std::vector<std::string>& path, int command) {
    for (int tries = 0; tries < 3; ++tries) {
      m_display->Run("xdotool mousemove --sync " + std::to_string(at.CentreX()) + " " + std::to_string(at.CentreY()) +
                     " click 3");
      bool reached = true;
      for (size_t k = 0; k <= path.size() && reached; ++k) {
        WindowTree::T_Popup item{};
        reached = WaitUntil(
            [&] {
              const WindowTree t = Tree();
              const WindowTree::T_Popup* p = k < path.size() ? t.Popup(0, path[k]) : t.Popup(command);
              if (p) item = *p;
              return p != nullptr;
            },
            10);
        if (!reached) break;
        const T_Box b = item.box;
        qtest::RgbaImage screen;
        WaitUntil(
            [&] { return m_display->Screen(&screen) && e2e::DrawnPixels(screen, b.left, b.top, b.right, b.bottom) > 20; },
            5);
        const std::string centre = std::to_string(b.CentreX()) + " " + std::to_string(b.CentreY());
        if (k < path.size()) {
          // a pop-up opens under the pointer, else on the click
          m_display->Run("xdotool mousemove --sync " + centre);
          const int next = k + 1 < path.size() ? 0 : command;
          const std::string text = k + 1 < path.size() ? path[k + 1] : "";
          if (!WaitUntil([&] { return Tree().Popup(next, text) != nullptr; }, 3)) m_display->Click(b.CentreX(), b.CentreY());
        } else {
          for (int click = 0; click < 3; ++click) {
            m_display->Click(b.CentreX(), b.CentreY());
            if (WaitUntil([&] { return Tree().Popup(command) == nullptr; }, 3)) break;
          }
        }
      }
      if (reached) return true;
      m_display->Key("Escape");
      WaitUntil([&] { return Tree().popups.empty(); }, 10);
    }
    return false;
  }

  fs::path m_tree = m_dir / "window-tree.txt";
};

// The view inserted over the page's K-line and clicked (it takes the keys): the code typed there
// and Return leave it for the view of the frame's road.
TEST_P(InsertedSpiritDisplayTest, WhatTheViewCannotTakeGoesTheFramesRoad) {
  const T_InsertedCase& c = GetParam();
  TerminalRun run(*m_display, m_dir / "home", m_dir / "run.log",
                  {"QTERM_WINDOW_TREE=" + m_tree.string(), "QTERM_TEXT_RECORD=1"});
  ASSERT_TRUE(run.WaitForMainFrame()) << run.Output() << run.Trace();
  ASSERT_TRUE(WaitUntil([&] { return FrontView(kKLine) && !FrontTexts(kKLine).empty(); }, 60))
      << qtest::ReadFile(m_tree);
  if (*c.page) {
    Choose(c.page);
    ASSERT_TRUE(WaitUntil([&] { return PageNames(c.page); }, 30)) << FrontTexts(0);
  }
  WindowTree::T_View kline;
  ASSERT_TRUE(FrontView(kKLine, &kline));
  ASSERT_TRUE(TakeContext(kline.box, c.path, c.command)) << qtest::ReadFile(m_tree);
  WindowTree::T_View inserted;
  ASSERT_TRUE(WaitUntil([&] { return FrontView(c.command, &inserted); }, 30)) << qtest::ReadFile(m_tree);
  // (a click in its lower part, clear of its code box)
  for (int tries = 0; tries < 3 && ActiveType() != c.command; ++tries) {
    m_display->Click(inserted.box.CentreX(), inserted.box.bottom - 40);
    WaitUntil([&] { return ActiveType() == c.command; }, 10);
  }
  ASSERT_EQ(ActiveType(), c.command) << qtest::ReadFile(m_tree);
  Shot("1-inserted");

  Choose(c.typed);
  EXPECT_TRUE(WaitUntil([&] { return ActiveType() == c.shown && (!*c.names || PageNames(c.names)); }, 30))
      << c.typed << " Return left the active view " << ActiveType() << ": " << FrontTexts(ActiveType());
  Shot("2-chosen");
  EXPECT_FALSE(run.Exited()) << run.Output() << run.Trace();
}

// clang-format off
const T_InsertedCase kCases[] = {
  // the T-quote over the start page's K-line: a Hong Kong share has no options, its chart opens
  {"TQuoteAndAShareWithoutOptions", "", {"插入内容"}, 33382, "00001", kKLine, "00001"},
  // 券商进出 over a Hong Kong share's K-line: a short cut opens its board
  {"BrokersInAndOutAndAShortCut", "00001", {"插入内容", "其他"}, 33381, "61", kReport, ""},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Views, InsertedSpiritDisplayTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<T_InsertedCase>& info) { return info.param.name; });

}  // namespace
}  // namespace inserted_spirit_display
