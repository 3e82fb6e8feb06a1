// Short cuts and names typed into the keyboard spirit of quoteterm under
// scripts/run on a real X display, read back from the window tree with the
// drawn texts: the rise rankings open ranked by 涨幅% with the header's mark,
// the notices and news pages go to the user's browser, and an indicator's
// name is offered as a code is.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "CaptionRoad.h"
#include "RealDisplay.h"
#include "ScreenText.h"
#include "TempInstall.h"
#include "WindowTree.h"

namespace fs = std::filesystem;
using e2e::TerminalRun;
using e2e::WaitUntil;
using e2e::WindowTree;

namespace short_cut_display {
namespace {

constexpr int kReport = 33358;
// the user's browser: a program that shows the address it is given, by its X class
constexpr char kBrowser[] = "/usr/bin/xmessage";
constexpr char kBrowserClass[] = "Xmessage";

class ShortCutDisplayTest : public e2e::DisplayFixture {
 protected:
  WindowTree Tree() const { return e2e::ReadTree(m_tree); }
  // The front report's texts as read from the screen (empty: none shown).
  qtest::ScreenText ReportText() const {
    const WindowTree t = Tree();
    const auto views = t.FrontViews(kReport);
    return views.empty() ? qtest::ScreenText() : WindowTree::Screen(views.front()->texts);
  }
  // The texts drawn in the shown windows of the frame (the spirit's list), one line.
  std::string DialogTexts() const {
    const WindowTree t = Tree();
    std::string out;
    for (const WindowTree::T_Top* d : t.Dialogs())
      for (const WindowTree::T_Text& x : t.Drawn(d->hwnd)) out += x.text + " ";
    return out;
  }
  void Type(const std::string& text) {
    std::string keys;
    for (char c : text) keys += std::string(keys.empty() ? "" : " ") + c;
    m_display->Key(keys);
  }
  // The text typed and chosen with Return once the spirit lists it.
  void Choose(const std::string& text) {
    Type(text);
    WaitUntil([] { return false; }, 2);
    m_display->Key("Return");
  }
  TerminalRun* Start(std::vector<std::string> environment = {}) {
    environment.push_back("QTERM_WINDOW_TREE=" + m_tree.string());
    environment.push_back("QTERM_TEXT_RECORD=1");
    m_run = std::make_unique<TerminalRun>(*m_display, m_dir / "home", m_dir / "run.log", environment);
    EXPECT_TRUE(m_run->WaitForMainFrame()) << m_run->Output() << m_run->Trace();
    EXPECT_TRUE(WaitUntil([&] { return ReportText().Find("涨幅%") != nullptr; }, 60)) << qtest::ReadFile(m_tree);
    return m_run.get();
  }

  fs::path m_tree = m_dir / "window-tree.txt";
  std::unique_ptr<TerminalRun> m_run;
};

// The rise per cents of the report's first rows, as shown ("" where a row shows none yet).
std::vector<double> Rises(const qtest::ScreenText& report) {
  std::vector<double> out;
  const auto grid = report.Grid({"代码", "涨幅%"});
  if (!grid) return out;
  for (const std::string& cell : grid->Column("涨幅%")) {
    const auto v = qtest::ParseFigure(cell);
    if (!v) break;
    out.push_back(*v);
    if (out.size() == 12) break;
  }
  return out;
}

// 60, 61 and 63 typed on the start page: the ranking's report, its rows by 涨幅% highest first,
// and the sort mark beside the header's text (none there on the start page's report in code order).
TEST_F(ShortCutDisplayTest, TheRiseRankingsOpenRankedByTheRiseWithTheMark) {
  TerminalRun* run = Start();
  const qtest::ScreenText start = ReportText();
  const qtest::T_ScreenItem* head = start.Find("涨幅%");
  ASSERT_NE(head, nullptr);
  // the mark's place: left of the header's text, as a header click draws it
  const int left = head->left - 22, top = head->top - 4, right = head->left - 2, bottom = head->bottom + 4;
  const qtest::RgbaImage unsorted = Shot("0-start");
  for (const char* code : {"60", "61", "63"}) {
    SCOPED_TRACE(code);
    Choose(code);
    std::vector<double> rises;
    qtest::RgbaImage ranked;
    const bool sorted = WaitUntil(
        [&] {
          const qtest::ScreenText report = ReportText();
          rises = Rises(report);
          const qtest::T_ScreenItem* h = report.Find("涨幅%");
          if (rises.size() < 8 || !h || h->left - 22 != left) return false;
          for (size_t r = 1; r < rises.size(); ++r)
            if (rises[r - 1] < rises[r]) return false;
          ranked = Shot(std::string("1-ranked-") + code);
          return e2e::ChangedPixels(unsorted, ranked, left, top, right, bottom) > 4 &&
                 e2e::DrawnPixels(ranked, left, top, right, bottom) > 20;
        },
        40);
    std::string shown;
    for (double v : rises) shown += std::to_string(v) + " ";
    EXPECT_TRUE(sorted) << "涨幅% of the first rows: " << shown << "(the mark drawn: "
                        << e2e::DrawnPixels(ranked.width ? ranked : Shot("1-late"), left, top, right, bottom) << ")";
  }
  EXPECT_FALSE(run->Exited()) << run->Output() << run->Trace();
}

// 71 (the exchange's notices) and 74 (the news of the moment) typed on the start page: the page's
// address goes to the user's browser.
TEST_F(ShortCutDisplayTest, TheNoticesAndTheNewsGoToTheBrowser) {
  TerminalRun* run = Start({std::string("BROWSER=") + kBrowser});
  for (const char* code : {"71", "74"}) {
    SCOPED_TRACE(code);
    Choose(code);
    std::vector<unsigned long> shown;
    EXPECT_TRUE(WaitUntil([&] { return !(shown = m_display->VisibleWindows(kBrowserClass)).empty(); }, 30))
        << code << " Return showed no browser: " << DialogTexts();
    Shot(std::string("browser-") + code);
    for (unsigned long id : shown) m_display->Run("xdotool windowkill " + std::to_string(id));
    WaitUntil([&] { return m_display->VisibleWindows(kBrowserClass).empty(); }, 10);
  }
  EXPECT_FALSE(run->Exited()) << run->Output() << run->Trace();
}

// CCI typed: the spirit lists the indicator with its name, as it lists a code's merch.
TEST_F(ShortCutDisplayTest, AnIndicatorsNameIsOffered) {
  TerminalRun* run = Start();
  Type("CCI");
  EXPECT_TRUE(WaitUntil([&] { return DialogTexts().find("顺势指标") != std::string::npos; }, 30))
      << "the spirit lists: " << DialogTexts();
  Shot("spirit-cci");
  m_display->Key("Escape");
  EXPECT_FALSE(run->Exited()) << run->Output() << run->Trace();
}

}  // namespace
}  // namespace short_cut_display
