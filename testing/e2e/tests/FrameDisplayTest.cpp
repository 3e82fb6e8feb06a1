// The main frame's report and keyboard under scripts/run on a real X display
// (Xvfb with openbox), driven with xdotool: header sorts, keys after the exit
// question, paging back to the top, the watch list's Delete and its page, the keys right after start-up.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "RealDisplay.h"
#include "TempInstall.h"

namespace fs = std::filesystem;
using e2e::RealDisplay;
using e2e::T_Geometry;
using e2e::TerminalRun;
using e2e::WaitUntil;

namespace framedisplay {

const char kClass[] = "quoteterm";

// Places on the maximised frame of the 1600 x 1000 screen: the report's
// header row and columns, its first row, the panel's merch name.
constexpr int kHeaderY = 113, kFirstRowY = 151, kRowsTop = 140, kRowsBottom = 500;
constexpr int kRiseHeaderX = 328, kIndustryHeaderX = 1290;
constexpr int kNumberLeft = 44, kNumberRight = 82, kCodeLeft = 84, kCodeRight = 150, kPriceLeft = 230,
              kPriceRight = 292;

class FrameDisplayTest : public e2e::DisplayFixture {
 protected:
  qtest::RgbaImage Screen() {
    qtest::RgbaImage image;
    m_display->Screen(&image);
    return image;
  }
  qtest::RgbaImage Shot(const std::string& name) { return m_display->Shot(m_pictures / (name + ".png")); }
  void Park() { m_display->Run("xdotool mousemove --sync 500 750"); }

  // The frame up, maximised, its report's first rows drawn (a number and a
  // code in each) and standing still in the code columns; with `focus`, the
  // first row clicked (the report takes the keys) and drawn selected.
  unsigned long ReportUp(TerminalRun& run, bool focus = true) {
    EXPECT_TRUE(run.WaitForMainFrame()) << run.Output() << run.Trace();
    unsigned long w = 0;
    EXPECT_TRUE(WaitUntil(
        [&] {
          T_Geometry g;
          w = m_display->MainWindow(kClass);
          return w && m_display->Geometry(w, &g) && g.width >= m_display->Width() &&
                 g.height >= m_display->Height() && e2e::CaptionAtTheTop(Screen());
        },
        120));
    EXPECT_TRUE(RowsStill()) << "the report's rows are not drawn";
    if (focus) {
      const qtest::RgbaImage unselected = Screen();
      m_display->Click(174, kFirstRowY);
      Park();
      // the row drawn selected before anything is compared with it (a loaded machine takes its time)
      WaitUntil([&] { return e2e::ChangedPixels(unselected, Screen(), kNumberLeft, kRowsTop, kCodeRight, kFirstRowY + 12) > 0; },
                60);
      RowsStill();
    }
    return w;
  }
  // The report's numbers and codes drawn and the same in two looks a moment apart.
  bool RowsStill() {
    qtest::RgbaImage last;
    return WaitUntil(
        [&] {
          const qtest::RgbaImage now = Screen();
          // numbers, codes and the last prices of the rows
          const bool drawn = e2e::DrawnPixels(now, kNumberLeft, kRowsTop, kNumberRight, kRowsBottom) > 100 &&
                             e2e::DrawnPixels(now, kCodeLeft, kRowsTop, kCodeRight, kRowsBottom) > 300 &&
                             e2e::DrawnPixels(now, kPriceLeft, kRowsTop, kPriceRight, kRowsBottom) > 300;
          const bool still = e2e::ChangedPixels(last, now, kNumberLeft, kRowsTop, kCodeRight, kRowsBottom) == 0;
          last = now;
          return drawn && still;
        },
        60);
  }

  // A shown window of the program other than the frame, larger than a tip.
  unsigned long OtherWindow(unsigned long frame, int minWidth = 100, int minHeight = 60) {
    for (unsigned long id : m_display->VisibleWindows(kClass)) {
      T_Geometry g;
      if (id != frame && m_display->Geometry(id, &g) && g.width > minWidth && g.height > minHeight) return id;
    }
    return 0;
  }
  T_Geometry GeometryOf(unsigned long w) {
    T_Geometry g;
    m_display->Geometry(w, &g);
    return g;
  }
  // Whether the window manager lists the window among its clients (a task bar shows those).
  bool Listed(unsigned long w) {
    const std::string list = m_display->Run("xprop -root _NET_CLIENT_LIST");
    char hex[32];
    std::snprintf(hex, sizeof hex, "0x%lx", w);
    for (size_t at = list.find(hex); at != std::string::npos; at = list.find(hex, at + 1)) {
      const size_t end = at + std::strlen(hex);
      if (end == list.size() || list[end] == ',' || list[end] == '\n' || list[end] == ' ') return true;
    }
    return false;
  }
  // The mapped windows of the program other than the frame.
  std::vector<unsigned long> PopUps(unsigned long frame) {
    std::vector<unsigned long> all = m_display->VisibleWindows(kClass);
    all.erase(std::remove(all.begin(), all.end(), frame), all.end());
    return all;
  }
  // The trace written since a mark.
  static std::string Since(TerminalRun& run, size_t mark) {
    const std::string t = run.Trace();
    return mark < t.size() ? t.substr(mark) : std::string();
  }
};

// A numeric header sorts the tab's whole block on the server (a marker and a
// page in the new order, the other way on the second click); a text header
// sorts the shown rows and the numbers stay where they are.
TEST_F(FrameDisplayTest, HeadersSortTheReport) {
  TerminalRun run(*m_display, m_dir / "home", m_dir / "run.log");
  ASSERT_NE(ReportUp(run, false), 0u);

  // the text column: rows move, their numbers do not
  const qtest::RgbaImage before = Shot("1-before");
  m_display->Click(kIndustryHeaderX, kHeaderY);
  Park();
  // (the first look with moved rows: later the rows' quotes write their numbers again)
  qtest::RgbaImage byText;
  EXPECT_TRUE(WaitUntil(
      [&] {
        byText = Screen();
        return e2e::ChangedPixels(before, byText, kCodeLeft, kRowsTop, kCodeRight, kRowsBottom) > 100;
      },
      20))
      << "the text header moved no row";
  // the first look whose codes stand still (a shot can catch the repaint between the rows)
  for (int k = 0; k < 20; ++k) {
    const qtest::RgbaImage next = Screen();
    const bool settled = e2e::ChangedPixels(byText, next, kCodeLeft, kRowsTop, kCodeRight, kRowsBottom) == 0;
    byText = next;
    if (settled) break;
  }
  qtest::WritePng(m_pictures / "2-by-industry.png", byText);
  EXPECT_EQ(e2e::ChangedPixels(before, byText, kNumberLeft, kRowsTop, kNumberRight, kRowsBottom), 0)
      << "the row numbers moved with the rows";
  RowsStill();

  // the rise column: the server's order of the whole block, descending, then ascending
  const char* const kOrders[] = {"descending", "ascending"};
  int shift = 0;
  for (const char* order : kOrders) {
    SCOPED_TRACE(order);
    const size_t mark = run.Trace().size();
    const qtest::RgbaImage unsorted = Screen();
    // the second click a few pixels from the first: at the same point soon after, the window
    // system makes the pair a double click, which sorts nothing
    m_display->Click(kRiseHeaderX - shift, kHeaderY);
    shift += 8;
    Park();
    const std::string want = std::string("page by sort 0 ") + order + " from row 0:";
    std::string page;
    EXPECT_TRUE(WaitUntil(
        [&] {
          const std::string t = Since(run, mark);
          const size_t at = t.find(want);
          if (at == std::string::npos) return false;
          page = t.substr(at + want.size(), t.find('\n', at) - at - want.size());
          return true;
        },
        30))
        << Since(run, mark);
    EXPECT_NE(page, " 600000 600001 600002 600003 600004") << "the page is in code order";
    // the sort marker beside the header's text, its head turned on the second click
    EXPECT_TRUE(WaitUntil(
        [&] {
          const qtest::RgbaImage now = Screen();
          const int left = kRiseHeaderX - 30, top = kHeaderY - 12, right = kRiseHeaderX - 12, bottom = kHeaderY + 14;
          return e2e::ChangedPixels(unsorted, now, left, top, right, bottom) > 4 &&
                 e2e::DrawnPixels(now, left, top, right, bottom) > 20;
        },
        20))
        << "no sort marker";
    RowsStill();
    Shot(std::string("3-by-rise-") + order);
  }
}

// After the exit question is cancelled (Alt+F4 or the close box, then 取消 or
// Escape), typed digits open the keyboard spirit and the arrows move the report's row.
TEST_F(FrameDisplayTest, KeysActAfterTheExitQuestionIsCancelled) {
  TerminalRun run(*m_display, m_dir / "home", m_dir / "run.log");
  const unsigned long w = ReportUp(run);
  ASSERT_NE(w, 0u);
  struct T_Road {
    const char* name;
    bool closeBox, escape;
  };
  for (const T_Road road :
       {T_Road{"alt+F4", false, false}, T_Road{"close box", true, false}, T_Road{"escape", false, true}}) {
    SCOPED_TRACE(road.name);
    // the question, asked again where a loaded machine lost the first key or click
    unsigned long box = 0;
    for (int ask = 0; ask < 3 && !box; ++ask) {
      if (road.closeBox)
        m_display->Click(m_display->Width() - 22, 17);
      else
        m_display->Key("alt+F4");
      WaitUntil([&] { return (box = OtherWindow(w)) != 0; }, 15);
    }
    ASSERT_NE(box, 0u) << "no exit question";
    // 取消, the last of its three buttons, once the box stands still and is drawn
    T_Geometry g{};
    WaitUntil(
        [&] {
          const T_Geometry now = GeometryOf(box);
          const bool still = now.x == g.x && now.y == g.y && now.width == g.width;
          g = now;
          return still && e2e::DrawnPixels(Screen(), g.x + 8, g.y + 30, g.x + g.width - 8, g.y + g.height - 8) > 300;
        },
        30);
    Shot(std::string("question-") + road.name);
    for (int click = 0; click < 3 && OtherWindow(w); ++click) {
      if (road.escape)
        m_display->Key("Escape");
      else
        m_display->Click(g.x + g.width * 81 / 100, g.y + g.height * 84 / 100);
      WaitUntil([&] { return OtherWindow(w) == 0; }, 10);
    }
    ASSERT_EQ(OtherWindow(w), 0u) << "the question stays";
    Park();

    // digits: the keyboard spirit, gone again with Escape
    m_display->Key("6 0 0 0 1 0");
    unsigned long spirit = 0;
    EXPECT_TRUE(WaitUntil([&] { return (spirit = OtherWindow(w)) != 0; }, 20)) << "the digits opened nothing";
    Shot(std::string("spirit-") + road.name);
    m_display->Key("Escape");
    EXPECT_TRUE(WaitUntil([&] { return OtherWindow(w) == 0; }, 20)) << "the spirit stays";

    // an arrow: the next row is selected, and the panel names its merch
    const qtest::RgbaImage was = Screen();
    m_display->Key("Down");
    EXPECT_TRUE(WaitUntil(
        [&] { return e2e::ChangedPixels(was, Screen(), 1172, 560, 1330, 592) > 50; }, 20))
        << "Down did not move the row";
    Shot(std::string("down-") + road.name);
  }
}

// Right after start-up, before any click, typed digits open the keyboard
// spirit and an arrow moves the report's row: the first view of the frame's
// page has the keyboard focus after the log-in.
TEST_F(FrameDisplayTest, DigitsOpenTheSpiritRightAfterStartUp) {
  TerminalRun run(*m_display, m_dir / "home", m_dir / "run.log");
  const unsigned long w = ReportUp(run, false);
  ASSERT_NE(w, 0u);
  Shot("1-started");
  m_display->Key("6 0 0 0 0 1");
  unsigned long spirit = 0;
  EXPECT_TRUE(WaitUntil([&] { return (spirit = OtherWindow(w, 20, 20)) != 0; }, 20))
      << "the digits opened nothing";
  Shot("2-spirit");
  m_display->Key("Escape");
  EXPECT_TRUE(WaitUntil([&] { return OtherWindow(w, 20, 20) == 0; }, 20)) << "the spirit stays";
  // an arrow moves the report's row: the panel names the next merch
  const qtest::RgbaImage was = Screen();
  m_display->Key("Down");
  EXPECT_TRUE(WaitUntil([&] { return e2e::ChangedPixels(was, Screen(), 1172, 560, 1330, 592) > 50; }, 20))
      << "Down did not move the row";
  Shot("3-down");
}

// The watch-list page (06 in the keyboard spirit) shows its block's buttons
// (添加 删除 清空 导入 导出) under the rows, not a sliver of a tab bar.
TEST_F(FrameDisplayTest, TheWatchListPageShowsItsBlockButtons) {
  TerminalRun run(*m_display, m_dir / "home", m_dir / "run.log");
  const unsigned long w = ReportUp(run, false);
  ASSERT_NE(w, 0u);
  // 600000 into the watch list, then the page
  m_display->Key("alt+z");
  m_display->Key("0 6");
  WaitUntil([&] { return OtherWindow(w, 20, 20) != 0; }, 20);
  m_display->Key("Return");
  // the installation's six and 600000
  ASSERT_TRUE(WaitUntil([&] { return run.Trace().find("\"我的自选\" opened with 7 rows") != std::string::npos; }, 30))
      << run.Trace();
  WaitUntil([&] { return OtherWindow(w, 20, 20) == 0; }, 20);
  m_display->Key("0 6");
  WaitUntil([&] { return OtherWindow(w, 20, 20) != 0; }, 20);
  m_display->Key("Return");
  ASSERT_TRUE(WaitUntil([&] { return OtherWindow(w, 20, 20) == 0; }, 20)) << "the spirit stays";
  Park();
  // the tops of the captions of 删除, 清空, 导入 and 导出 in the bar at the report's foot
  auto captions = [&](const qtest::RgbaImage& image) {
    int ink = 0;
    for (int x : {132, 193, 255, 316}) ink += e2e::DrawnPixels(image, x - 12, 935, x + 12, 941);
    return ink;
  };
  qtest::RgbaImage page;
  EXPECT_TRUE(WaitUntil([&] { return captions(page = Screen()) > 20; }, 20)) << "no block buttons: " << captions(page);
  Shot("watch-list-page");
}

// Page_Down shows the next page and Home the first one again.
TEST_F(FrameDisplayTest, HomeBringsBackTheFirstPage) {
  TerminalRun run(*m_display, m_dir / "home", m_dir / "run.log");
  ASSERT_NE(ReportUp(run), 0u);
  // the page laid out whole first (its tab strip below the report drawn): rows still in an earlier
  // layout are fewer than the page's, and Home brings back the page's
  EXPECT_TRUE(WaitUntil([&] { return e2e::DrawnPixels(Screen(), 60, 520, 1250, 538) > 200 && RowsStill(); }, 60))
      << "the report's tab strip is not drawn";
  const qtest::RgbaImage first = Shot("1-first-page");
  auto codesLike = [&](const qtest::RgbaImage& image) {
    return e2e::ChangedPixels(first, image, kNumberLeft, kRowsTop, kCodeRight, kRowsBottom) == 0;
  };
  m_display->Key("Next");
  EXPECT_TRUE(WaitUntil([&] { return !codesLike(Screen()); }, 60)) << "Page_Down did not page";
  Shot("2-next-page");
  m_display->Key("Home");
  EXPECT_TRUE(WaitUntil([&] { return codesLike(Screen()); }, 60)) << "Home did not bring back the first page";
  Shot("3-home");
}

// The options view's code box (inserted over the K-line through its context
// menu): a click opens the keyboard spirit whole below the box, and once it
// is closed, clicks elsewhere and back into the view open nothing.
TEST_F(FrameDisplayTest, AViewsCodeBoxOpensTheWholeSpiritOnce) {
  TerminalRun run(*m_display, m_dir / "home", m_dir / "run.log");
  const unsigned long w = ReportUp(run, false);
  ASSERT_NE(w, 0u);
  // 插入内容 > 期权 from the K-line's menu (on a loaded machine the menu can
  // come late for its click: then the road is taken again)
  // (the view's empty tables in place of the K-line's candles)
  const qtest::RgbaImage kline = Screen();
  bool inserted = false;
  for (int tries = 0; tries < 3 && !inserted; ++tries) {
    m_display->Run("xdotool mousemove --sync 500 700 click 3");
    if (!WaitUntil([&] { return OtherWindow(w, 100, 300) != 0; }, 15)) continue;
    m_display->Run("xdotool mousemove --sync 540 648");
    if (!WaitUntil([&] { return m_display->VisibleWindows(kClass).size() >= 3; }, 10)) continue;
    Shot("0-menus");
    m_display->Run("xdotool mousemove --sync 700 648 mousemove --sync 707 699 click 1");  // 期权, in the skinned list
    inserted = WaitUntil(
        [&] {
          return OtherWindow(w, 20, 20) == 0 && e2e::ChangedPixels(kline, Screen(), 40, 560, 1150, 900) > 5000;
        },
        20);
  }
  ASSERT_TRUE(inserted) << "no options view";
  Shot("1-options");

  // the box, below the view's mode list
  m_display->Click(150, 598);
  unsigned long spirit = 0;
  ASSERT_TRUE(WaitUntil([&] { return (spirit = OtherWindow(w, 20, 20)) != 0; }, 20)) << "the box opened nothing";
  WaitUntil([&] { return GeometryOf(spirit).height > 100; }, 10);
  Shot("2-spirit");
  const T_Geometry g = GeometryOf(spirit);
  EXPECT_GT(g.width, 200);
  EXPECT_GT(g.height, 200) << "a strip";
  EXPECT_LT(std::abs(g.x - 52), 10);
  EXPECT_LT(std::abs(g.y - 597), 10);

  m_display->Key("Escape");
  EXPECT_TRUE(WaitUntil([&] { return OtherWindow(w, 20, 20) == 0; }, 20)) << "the spirit stays";
  // the report, then the view's own table
  m_display->Click(300, 200);
  m_display->Click(700, 800);
  Park();
  EXPECT_FALSE(WaitUntil([&] { return OtherWindow(w, 20, 20) != 0; }, 5)) << "the spirit opened again";
  Shot("3-after-clicks");
}

// Delete in the watch list removes the stock and keeps the report; after the
// exit (through its questions) and a restart the list is saved without the
// stock and the market report opens again.
TEST_F(FrameDisplayTest, DeleteInTheWatchListRemovesTheStockAndTheReportStays) {
  const fs::path home = m_dir / "home";
  auto savedLists = [&] { return e2e::FilesNamed(home, "user_blocks.xml"); };
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass == 0 ? "first run" : "after the restart");
    TerminalRun run(*m_display, home, m_dir / ("run" + std::to_string(pass) + ".log"));
    const unsigned long w = ReportUp(run);
    ASSERT_NE(w, 0u);
    if (pass == 1) {
      EXPECT_TRUE(WaitUntil([&] { return run.Trace().find("\"东湾A股\" opened with") != std::string::npos; }, 60))
          << run.Trace();
      Shot("after-the-restart");
      break;
    }
    // 600000 into the watch list, which "06" in the spirit shows
    m_display->Key("alt+z");
    m_display->Key("0 6");
    WaitUntil([&] { return OtherWindow(w, 20, 20) != 0; }, 20);
    m_display->Key("Return");
    // the installation's six and 600000, the last row (rows 28 pixels apart)
    ASSERT_TRUE(WaitUntil([&] { return run.Trace().find("\"我的自选\" opened with 7 rows") != std::string::npos; }, 30))
        << run.Trace();
    RowsStill();
    Shot("1-watch-list");
    m_display->Click(174, kFirstRowY + 6 * 28);
    Park();
    m_display->Key("Delete");
    EXPECT_TRUE(WaitUntil([&] { return run.Trace().find("\"我的自选\" opened with 6 rows") != std::string::npos; }, 30))
        << "the stock was not removed\n"
        << run.Trace();
    Shot("2-deleted");

    // the exit: 退出, the middle of three; then 否 of the two (no offline download now)
    const size_t mark = run.Trace().size();
    m_display->Key("alt+F4");
    for (int round = 0; round < 6 && !run.Exited(); ++round) {
      unsigned long box = 0;
      if (!WaitUntil([&] { return (box = OtherWindow(w)) != 0 || run.Exited(); }, 30) || run.Exited()) break;
      T_Geometry g{};
      WaitUntil(
          [&] {
            const T_Geometry now = GeometryOf(box);
            const bool still = now.x == g.x && now.y == g.y && now.width == g.width;
            g = now;
            return still;
          },
          10);
      const bool offline = Since(run, mark).find("是否补全本地脱机数据") != std::string::npos;
      m_display->Click(offline ? g.x + g.width * 62 / 100 : g.x + g.width / 2, g.y + g.height * 82 / 100);
      WaitUntil([&] { return run.Exited() || OtherWindow(w) != box; }, 20);
    }
    ASSERT_TRUE(WaitUntil([&] { return run.Exited(); }, 90)) << "the terminal did not exit\n" << run.Trace();
    EXPECT_NE(savedLists(), "");
    EXPECT_EQ(savedLists().find("600000"), std::string::npos) << savedLists();
  }
}

// A tool bar button's tip and a context menu are no windows of the window
// manager's (it lists the frame alone); the tip goes once the mouse leaves.
TEST_F(FrameDisplayTest, TipsAndMenusAreNoWindowsOfTheWindowManager) {
  TerminalRun run(*m_display, m_dir / "home", m_dir / "run.log");
  const unsigned long w = ReportUp(run, false);
  ASSERT_NE(w, 0u);
  EXPECT_TRUE(Listed(w)) << m_display->Run("xprop -root _NET_CLIENT_LIST");

  // the first tool bar button's tip
  std::vector<unsigned long> tips;
  for (int tries = 0; tries < 3 && tips.empty(); ++tries) {
    m_display->Run("xdotool mousemove --sync 40 40 mousemove --sync 52 48");
    WaitUntil([&] { return !(tips = PopUps(w)).empty(); }, 15);
  }
  ASSERT_FALSE(tips.empty()) << "no tip";
  Shot("1-tip");
  for (unsigned long t : tips) EXPECT_FALSE(Listed(t)) << "the tip is listed";
  Park();
  EXPECT_TRUE(WaitUntil([&] { return PopUps(w).empty(); }, 20)) << "the tip stays mapped";

  // the K-line's context menu
  unsigned long menu = 0;
  for (int tries = 0; tries < 3 && !menu; ++tries) {
    m_display->Run("xdotool mousemove --sync 500 700 click 3");
    WaitUntil([&] { return (menu = OtherWindow(w, 100, 300)) != 0; }, 15);
  }
  ASSERT_NE(menu, 0u) << "no context menu";
  Shot("2-menu");
  EXPECT_FALSE(Listed(menu)) << "the menu is listed";
  m_display->Key("Escape");
  EXPECT_TRUE(WaitUntil([&] { return PopUps(w).empty(); }, 20)) << "the menu stays";
}

}  // namespace framedisplay

namespace framedisplay {

// Escape in a modeless window (the alarm window of the tool bar's 预警)
// closes it and leaves the frame's page where it is.
TEST_F(FrameDisplayTest, EscapeClosesAModelessWindow) {
  TerminalRun run(*m_display, m_dir / "home", m_dir / "run.log");
  const unsigned long w = ReportUp(run, false);
  ASSERT_NE(w, 0u);
  unsigned long alarm = 0;
  for (int tries = 0; tries < 3 && !alarm; ++tries) {
    m_display->Click(549, 75);
    WaitUntil([&] { return (alarm = OtherWindow(w)) != 0; }, 20);
  }
  ASSERT_NE(alarm, 0u) << "no alarm window";
  WaitUntil([&] { return e2e::DrawnPixels(Screen(), GeometryOf(alarm).x + 8, GeometryOf(alarm).y + 30,
                                          GeometryOf(alarm).x + 200, GeometryOf(alarm).y + 100) > 100; },
            20);
  Shot("1-alarm");
  const T_Geometry g = GeometryOf(alarm);
  bool gone = false;
  for (int press = 0; press < 3 && !gone; ++press) {
    // (the window takes the keys once clicked, in its caption)
    m_display->Click(g.x + g.width / 2, g.y + 8);
    m_display->Key("Escape");
    gone = WaitUntil([&] { return OtherWindow(w) == 0; }, 10);
  }
  Shot("2-escape");
  EXPECT_TRUE(gone) << "Escape leaves the alarm window " << alarm << " focus: " << m_display->Run("xdotool getwindowfocus");
}

}  // namespace framedisplay

namespace framedisplay {

// The report's 所有分类▲ tab opens its menu above the tab, not at the screen's foot.
TEST_F(FrameDisplayTest, ATabsMenuOpensAtTheTab) {
  TerminalRun run(*m_display, m_dir / "home", m_dir / "run.log");
  const unsigned long w = ReportUp(run, false);
  ASSERT_NE(w, 0u);
  unsigned long menu = 0;
  for (int tries = 0; tries < 3 && !menu; ++tries) {
    m_display->Click(100, 529);
    WaitUntil([&] { return (menu = OtherWindow(w, 40, 40)) != 0; }, 15);
  }
  ASSERT_NE(menu, 0u) << "the tab opened no menu";
  Shot("1-menu");
  const T_Geometry g = GeometryOf(menu);
  EXPECT_LT(std::abs(g.y + g.height - 520), 16) << g.x << "," << g.y << " " << g.width << "x" << g.height;
  EXPECT_LT(std::abs(g.x - 45), 40) << g.x;
  m_display->Key("Escape");
}

}  // namespace framedisplay

namespace framedisplay {

// The caption's clock never goes back: neither its text (as the frame writes
// it in its window tree, from the frame's first picture on) nor its picture
// on the screen (no earlier picture comes back), while a caption menu opens
// over the frame and closes and a tool bar tip comes and goes.
TEST_F(FrameDisplayTest, TheCaptionClockNeverGoesBack) {
  const fs::path tree = m_dir / "tree.txt";
  TerminalRun run(*m_display, m_dir / "home", m_dir / "run.log", {"QTERM_WINDOW_TREE=" + tree.string()});
  std::vector<std::string> texts;  // the texts in the order shown
  T_Geometry box{};
  auto look = [&] {
    const std::string t = qtest::ReadFile(tree);
    const size_t at = t.find("\nclock ");
    if (at == std::string::npos) return;
    std::istringstream line(t.substr(at + 7, t.find('\n', at + 1) - at - 7));
    int right = 0, bottom = 0;
    std::string text;
    line >> box.x >> box.y >> right >> bottom >> text;
    box.width = right - box.x, box.height = bottom - box.y;
    if (!text.empty() && (texts.empty() || texts.back() != text)) texts.push_back(text);
  };
  // from the start: the first texts come while the frame fills its pages
  WaitUntil(
      [&] {
        look();
        const std::string t = run.Trace();
        return run.Exited() || (t.find("main frame shown") != std::string::npos &&
                                t.find(" opened with ") != std::string::npos);
      },
      120);
  const unsigned long w = ReportUp(run, false);
  ASSERT_NE(w, 0u);
  look();
  ASSERT_GT(box.width, 0) << "no clock in the window tree";

  // the clock's pictures, each kept once it has changed (none may come back)
  std::vector<qtest::RgbaImage> shown;
  int returned = 0, step = 0;
  const size_t watched = texts.size() + 20;
  WaitUntil(
      [&] {
        look();
        const qtest::RgbaImage now = e2e::Crop(Screen(), box.x, box.y, box.x + box.width, box.y + box.height);
        if (shown.empty() || e2e::ChangedPixels(shown.back(), now, 0, 0, now.width, now.height) != 0) {
          for (const qtest::RgbaImage& old : shown)
            if (e2e::ChangedPixels(old, now, 0, 0, now.width, now.height) == 0) ++returned;
          shown.push_back(now);
        }
        // a caption menu over the frame, closed again; the first tool bar button's tip
        switch (step++ % 30) {
          case 5: m_display->Click(167, 17); break;
          case 12: m_display->Key("Escape"); break;
          case 18: m_display->Run("xdotool mousemove --sync 40 40 mousemove --sync 52 48"); break;
          case 26: Park(); break;
          default: break;
        }
        return texts.size() >= watched;
      },
      180);
  Shot("clock");
  std::string all;
  for (const std::string& t : texts) all += t + " ";
  EXPECT_GE(texts.size(), watched) << all;
  int last = -1;
  for (const std::string& t : texts) {
    int h = 0, m = 0, sec = 0;
    ASSERT_EQ(std::sscanf(t.c_str(), "%d:%d:%d", &h, &m, &sec), 3) << t;
    const int seconds = h * 3600 + m * 60 + sec;
    EXPECT_GE(seconds, last) << "the clock went back to " << t << ": " << all;
    last = seconds;
  }
  EXPECT_EQ(returned, 0) << "an earlier picture of the clock came back";
  EXPECT_GT(shown.size(), 10u);
}

}  // namespace framedisplay

namespace framedisplay {

// F12 opens the trading strip and F12 closes it again, pressed where the focus is then (the
// report's row clicked first, then wherever the strip left it), as the window tree lists it.
TEST_F(FrameDisplayTest, FTwelveOpensAndClosesTheTradingStrip) {
  const fs::path tree = m_dir / "tree.txt";
  TerminalRun run(*m_display, m_dir / "home", m_dir / "run.log", {"QTERM_WINDOW_TREE=" + tree.string()});
  ASSERT_NE(ReportUp(run), 0u);
  const auto strip = [&] {
    const std::string t = qtest::ReadFile(tree);
    return t.rfind("bar ", 0) == 0 || t.find("\nbar ") != std::string::npos;
  };
  ASSERT_FALSE(strip());
  for (bool shown : {true, false, true, false}) {
    SCOPED_TRACE(shown);
    m_display->Key("F12");
    const bool reached = WaitUntil([&] { return strip() == shown; }, 60);
    Shot(shown ? "strip-open" : "strip-closed");
    EXPECT_TRUE(reached) << "F12 left the strip " << (shown ? "closed" : "open");
  }
}

// F12 closes the strip also once its panel is logged in (the panel's own command, posted after
// its load, showed a logged-in panel again and the strip stayed): the demo account typed on the
// strip's log-in page, logged in, then F12.
TEST_F(FrameDisplayTest, FTwelveClosesTheStripOfALoggedInPanel) {
  const fs::path tree = m_dir / "tree.txt";
  TerminalRun run(*m_display, m_dir / "home", m_dir / "run.log",
                  {"QTERM_WINDOW_TREE=" + tree.string(), "QTERM_TEXT_RECORD=1"});
  ASSERT_NE(ReportUp(run), 0u);
  // the strip's line and its drawn texts ("" while it is closed)
  const auto strip = [&] {
    const std::string t = qtest::ReadFile(tree);
    const size_t at = t.rfind("bar ", 0) == 0 ? 0 : t.find("\nbar ");
    return at == std::string::npos ? std::string() : t.substr(at);
  };
  m_display->Key("F12");
  ASSERT_TRUE(WaitUntil([&] { return strip().find("登") != std::string::npos; }, 60)) << strip();
  // the log-in page in the middle of the strip: account, password, 登录
  m_display->Click(771, 735);
  m_display->Key("8 8 0 0 0 1");
  m_display->Click(771, 781);
  m_display->Key("1 2 3 4");
  m_display->Click(771, 875);
  EXPECT_TRUE(WaitUntil([&] { return strip().find("持仓单号") != std::string::npos; }, 60)) << strip();
  Shot("logged-in");
  m_display->Key("F12");
  EXPECT_TRUE(WaitUntil([&] { return strip().empty(); }, 60)) << "F12 left the logged-in strip open";
  Shot("logged-in-closed");
}

}  // namespace framedisplay
