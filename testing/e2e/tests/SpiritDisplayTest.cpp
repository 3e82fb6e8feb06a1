// The keyboard spirit's roads in quoteterm under scripts/run on a real X
// display, read back from the window tree with the drawn texts: a code chosen
// on the quote page reaches its panel, one chosen on the watch list, the news
// page and a web page opens its chart, and a short cut's block chosen on the
// watch list leaves the list for F6 to show again; F10 on the watch list takes
// its highlighted row, not the chart chosen before.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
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

namespace spirit_display {
namespace {

// the tool bar's AB盘分析 button on the maximised frame
constexpr int kAbButtonX = 357, kAbButtonY = 49;

class SpiritDisplayTest : public e2e::DisplayFixture {
 protected:
  WindowTree Tree() const { return e2e::ReadTree(m_tree); }
  // The drawn texts of the front view of that type, one line ("" when none is shown).
  std::string FrontTexts(int type) const {
    const WindowTree t = Tree();
    std::string out;
    for (const WindowTree::T_View* v : t.FrontViews(type))
      for (const WindowTree::T_Text& x : v->texts) out += x.text + " ";
    return out;
  }
  // The active view's type (0: none).
  int ActiveType() const {
    const WindowTree t = Tree();
    for (const WindowTree::T_View& v : t.views)
      if (v.active && v.front) return v.id;
    return 0;
  }
  // The text typed and chosen with Return once the spirit lists it.
  void Choose(const std::string& text) {
    std::string keys;
    for (char c : text) keys += std::string(keys.empty() ? "" : " ") + c;
    m_display->Key(keys);
    WaitUntil([] { return false; }, 2);
    m_display->Key("Return");
  }
  // A click in the front K-line's plot, until it is the active view.
  bool ClickKLine() {
    for (int tries = 0; tries < 3; ++tries) {
      const WindowTree t = Tree();
      const auto views = t.FrontViews(33352);
      if (views.empty()) return false;
      const e2e::T_Box box = views.front()->box;
      m_display->Click(box.left + box.Width() / 3, box.top + box.Height() / 3);
      if (WaitUntil([&] { return ActiveType() == 33352; }, 10)) return true;
    }
    return false;
  }
  bool PanelShows(const std::string& code) {
    return WaitUntil([&] { return FrontTexts(33354).find("(" + code + ")") != std::string::npos; }, 30);
  }

  fs::path m_tree = m_dir / "window-tree.txt";
};

TEST_F(SpiritDisplayTest, EveryChosenCodeAndBlockGoesWhereItShows) {
  TerminalRun run(*m_display, m_dir / "home", m_dir / "run.log",
                  {"QTERM_WINDOW_TREE=" + m_tree.string(), "QTERM_TEXT_RECORD=1"});
  ASSERT_TRUE(run.WaitForMainFrame()) << run.Output() << run.Trace();
  ASSERT_TRUE(WaitUntil([&] { return !FrontTexts(33354).empty(); }, 60)) << qtest::ReadFile(m_tree);

  // the quote page: its panel follows the code chosen for the page's K-line, clicked first (the
  // chart takes the code itself)
  ASSERT_TRUE(ClickKLine()) << ActiveType();
  Choose("600015");
  EXPECT_TRUE(PanelShows("600015")) << FrontTexts(33354);
  Shot("quote-page-600015");

  // the watch list: a code opens its chart
  m_display->Key("F6");
  ASSERT_TRUE(WaitUntil([&] { return ActiveType() == 33416; }, 30)) << ActiveType();
  Choose("600005");
  EXPECT_TRUE(WaitUntil([&] { return ActiveType() == 33352; }, 30)) << "still " << ActiveType();
  EXPECT_TRUE(PanelShows("600005")) << FrontTexts(33354);
  Shot("watch-list-600005");

  // the news page and a web page of the tool bar: a code opens its chart
  struct T_Page {
    const char* what;
    const char* code;
  };
  for (const T_Page& p : {T_Page{"news", "600007"}, T_Page{"AB盘分析", "600009"}}) {
    SCOPED_TRACE(p.what);
    if (std::string(p.what) == "news")
      m_display->Key("F11");
    else
      m_display->Click(kAbButtonX, kAbButtonY);
    ASSERT_TRUE(WaitUntil([&] { return ActiveType() == 33356 || ActiveType() == 33413; }, 60)) << ActiveType();
    Choose(p.code);
    EXPECT_TRUE(WaitUntil([&] { return ActiveType() == 33352; }, 30)) << "still " << ActiveType();
    EXPECT_TRUE(PanelShows(p.code)) << FrontTexts(33354);
    Shot(std::string("web-page-") + p.code);
  }

  // a short cut's block chosen on the watch list shows on a report page; F6 brings the list back
  m_display->Key("F6");
  ASSERT_TRUE(WaitUntil([&] { return ActiveType() == 33416; }, 30)) << ActiveType();
  Choose("61");
  EXPECT_TRUE(WaitUntil(
      [&] {
        // (the page's K-line, clicked at the start, stays its active view)
        const WindowTree t = Tree();
        return !t.FrontViews(33358).empty() && t.FrontViews(33416).empty();
      },
      30))
      << "still " << ActiveType();
  Shot("sixty-one");
  m_display->Key("F6");
  EXPECT_TRUE(WaitUntil([&] { return ActiveType() == 33416; }, 30)) << "F6 showed " << ActiveType();
  Shot("watch-list-again");
  EXPECT_FALSE(run.Exited()) << run.Output() << run.Trace();
}

// A K-line opened by a code typed on the watch list, then F6: the list's first row is highlighted;
// F10 pressed without a click shows that row's merch, not the K-line's.
TEST_F(SpiritDisplayTest, FTenOnTheWatchListTakesItsHighlightedRow) {
  TerminalRun run(*m_display, m_dir / "home", m_dir / "run.log",
                  {"QTERM_WINDOW_TREE=" + m_tree.string(), "QTERM_TEXT_RECORD=1"});
  ASSERT_TRUE(run.WaitForMainFrame()) << run.Output() << run.Trace();
  ASSERT_TRUE(WaitUntil([&] { return !FrontTexts(33354).empty(); }, 60)) << qtest::ReadFile(m_tree);
  // the code typed on the watch list: its K-line, then the list again
  m_display->Key("F6");
  ASSERT_TRUE(WaitUntil([&] { return ActiveType() == 33416; }, 30)) << ActiveType();
  Choose("600005");
  ASSERT_TRUE(WaitUntil([&] { return ActiveType() == 33352; }, 30)) << "still " << ActiveType();
  ASSERT_TRUE(PanelShows("600005")) << FrontTexts(33354);
  m_display->Key("F6");
  ASSERT_TRUE(WaitUntil([&] { return ActiveType() == 33416; }, 30)) << ActiveType();
  // the highlighted row: the list's first, as F6 first showed it (nothing moved it since)
  std::string row;
  ASSERT_TRUE(WaitUntil(
      [&] {
        const WindowTree t = Tree();
        const auto lists = t.FrontViews(33416);
        const auto grid = lists.empty() ? std::nullopt : WindowTree::Screen(lists.front()->texts).Grid({"代码", "名称"});
        const std::vector<std::string> codes = grid ? grid->Column("代码") : std::vector<std::string>();
        row = codes.empty() ? "" : codes.front();
        return !row.empty();
      },
      30))
      << FrontTexts(33416);
  ASSERT_NE(row, "600005");
  Shot("1-watch-list");
  m_display->Key("F10");
  std::string heading;
  EXPECT_TRUE(WaitUntil(
      [&] {
        const WindowTree t = Tree();
        for (const WindowTree::T_Top* d : t.Dialogs())
          if (d->text.rfind("F10", 0) == 0)
            for (const WindowTree::T_Text& x : t.Drawn(d->hwnd))
              if (x.text.rfind("F10 资料 ", 0) == 0) heading = x.text;
        return !heading.empty();
      },
      60))
      << "no F10 page";
  Shot("2-f10");
  EXPECT_EQ(heading, "F10 资料 " + row);
  EXPECT_FALSE(run.Exited()) << run.Output() << run.Trace();
}

}  // namespace
}  // namespace spirit_display
