// Watch lists, marks, drawings and notes of quoteterm under scripts/run on a
// real X display: what a user's own files and clicks do to the running
// terminal.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "QuoteMarket.h"
#include "CaptionRoad.h"
#include "RealDisplay.h"
#include "TempInstall.h"
#include "TradeServer.h"
#include "WindowTree.h"

namespace fs = std::filesystem;
using e2e::RealDisplay;
using e2e::T_Geometry;
using e2e::TerminalRun;
using e2e::WaitUntil;
using e2e::WindowTree;

namespace misc_display {
namespace {

const char kClass[] = "quoteterm";
// the K-line's 画线 button (from its view's top left) and the drawing bar's
// first tool (from the bar's window's top left, past its caption)
constexpr int kDrawButtonX = 949, kDrawButtonY = 11;
constexpr int kFirstToolX = 24, kFirstToolY = 48;

// the trading panel's account line and the first rows of its position grid
// (screen places on the maximised frame)
constexpr e2e::T_Box kCash{240, 685, 1400, 715};
constexpr e2e::T_Box kRows{245, 780, 1420, 900};
// the simulated panel's tree (建仓, 撤单, 查持仓单, 查指价单), the open page's 买入
// button, its 指价建仓 tab and the limit page's 下单 button (screen places)
constexpr int kTreeX = 95, kTreeOpenY = 683, kTreeCancelY = 735, kTreePositionsY = 788, kTreeLimitsY = 840;
constexpr int kBuyX = 323, kBuyY = 792, kLimitTabX = 493, kTabY = 654, kPlaceX = 408, kPlaceY = 859;
// the grids' rows: the 建仓 page's positions and the 撤单 page's pending orders
// (first row's middle line, the 撤单 cell), and the lost server's 重新登录 button
// (from its notice's top left)
constexpr int kRowPitch = 35;
constexpr int kPositionLeft = 600, kPositionRight = 1560, kPositionFirstY = 727;
constexpr int kCancelLeft = 240, kCancelRight = 1130, kCancelFirstY = 759, kCancelCellX = 264;
constexpr int kReloginX = 109, kReloginY = 102;
// the 指价建仓 page's price field (screen place)
constexpr int kPriceX = 330, kPriceY = 745;

// The loopback servers' process that scripts/run started for this home.
int ServersPid(const fs::path& home) {
  std::error_code ec;
  for (const auto& e : fs::directory_iterator("/proc", ec)) {
    const std::string cmd = qtest::ReadFile(e.path() / "cmdline");
    if (cmd.find("qterm-servers") != std::string::npos && cmd.find(home.string()) != std::string::npos)
      return std::atoi(e.path().filename().c_str());
  }
  return 0;
}

// a row of the arbitrage models' report
constexpr int kArbRowX = 300, kArbRowY = 130;
// the model dialog's 选择商品 buttons of legs A and B and its 确定 (from its top left)
constexpr int kChooseX = 138, kChooseAY = 78, kChooseBY = 108, kModelOkX = 256, kModelOkY = 226;
// the merch chooser's code field and its 确定 (from its top left)
constexpr int kCodeX = 137, kCodeY = 353, kChooserOkX = 448;
// the profit/loss book's tool bar: 退出 and 插入 (from the book's top left)
constexpr int kBookExitX = 26, kBookInsertX = 64, kBookInsertY = 61;
// the note pad under the views: its 撰写 button and its list's first line
constexpr int kPadWriteX = 1408, kPadWriteY = 678;
// a row of the start page's report
constexpr int kReportX = 400, kReportY = 178;
constexpr e2e::T_Box kPadFirstLine{50, 700, 1300, 716};

// Pixels of a box in plain reds and greens (the rise and fall colours), which
// no grid line, axis or text of the dark skin has.
int ColouredPixels(const qtest::RgbaImage& image, int left, int top, int right, int bottom) {
  int n = 0;
  for (int y = std::max(0, top); y < std::min(bottom, image.height); ++y)
    for (int x = std::max(0, left); x < std::min(right, image.width); ++x) {
      const uint8_t* p = image.At(x, y);
      const bool red = p[0] > 160 && p[1] < 90 && p[2] < 90, green = p[1] > 160 && p[0] < 90 && p[2] < 120;
      n += red || green ? 1 : 0;
    }
  return n;
}

class MiscDisplayTest : public e2e::DisplayFixture {
 protected:
  // A shown dialog: where it is, its caption and its labels ("caption | labels").
  struct T_Shown {
    e2e::T_Box box;
    std::string text;
  };
  static std::vector<T_Shown> ShownDialogs(const fs::path& tree) {
    std::vector<T_Shown> out;
    const WindowTree t = e2e::ReadTree(tree);
    for (const WindowTree::T_Top* d : t.Dialogs()) out.push_back({d->box, d->text + " | " + t.Labels(d->hwnd)});
    return out;
  }
  // Mapped windows of the program other than the main frame, larger than a tip.
  std::vector<unsigned long> Boxes(unsigned long frame) const {
    std::vector<unsigned long> out;
    for (unsigned long id : m_display->VisibleWindows(kClass)) {
      T_Geometry g;
      if (id != frame && m_display->Geometry(id, &g) && g.width > 100 && g.height > 60) out.push_back(id);
    }
    return out;
  }
  // The configuration folder of the user the sign-on service names at log-in.
  static fs::path UserConfigFolder(const fs::path& home) { return home / "private" / "lin.qiaoyu" / "CONFIG"; }

  static std::string Listing(const fs::path& folder) {
    std::string out;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(folder, ec); it != fs::recursive_directory_iterator(); ++it)
      out += it->path().string() + "\n";
    return out;
  }

};

// A marks file of 100,000 nested elements in the user's folder: the terminal
// starts, says once which file it refused and where the copy is, and shows
// the report with its marks column; the copy holds the file as it was.
TEST_F(MiscDisplayTest, AHostileMarksFileIsToldAndTheReportShows) {
  const fs::path home = m_dir / "home";
  const fs::path folder = UserConfigFolder(home);
  fs::create_directories(folder);
  std::string hostile;
  hostile.reserve(800000);
  for (int i = 0; i < 100000; ++i) hostile += "<m>";
  for (int i = 0; i < 100000; ++i) hostile += "</m>";
  const fs::path marks = folder / "marks.xml";
  ASSERT_TRUE(qtest::WriteFile(marks, hostile));

  TerminalRun run(*m_display, home, m_dir / "run.log");
  // the frame, and the message about the refused file over it
  ASSERT_TRUE(run.WaitForMainFrame()) << run.Output() << run.Trace();
  unsigned long frame = 0;
  ASSERT_TRUE(WaitUntil([&] { return (frame = m_display->MainWindow(kClass)) != 0; }, 60));
  unsigned long box = 0;
  ASSERT_TRUE(WaitUntil(
      [&] {
        const std::vector<unsigned long> shown = Boxes(frame);
        box = shown.empty() ? 0 : shown.front();
        return box != 0 || run.Exited();
      },
      60))
      << "no message came\n" << run.Trace() << Listing(home / "private");
  ASSERT_FALSE(run.Exited()) << run.Output() << run.Trace();
  T_Geometry g;
  ASSERT_TRUE(m_display->Geometry(box, &g));
  WaitUntil([&] { return e2e::DrawnPixels(m_display->Shot(m_pictures / "told.png"), g.x + 8, g.y + 30,
                                          g.x + g.width - 8, g.y + g.height - 8) > 300; },
            30);
  // its button takes Return; pressed again when the box did not have the keyboard yet
  for (int press = 0; press < 5 && !Boxes(frame).empty(); ++press) {
    m_display->Run("xdotool windowactivate --sync " + std::to_string(box) + " key Return");
    WaitUntil([&] { return Boxes(frame).empty(); }, 5);
  }
  EXPECT_TRUE(Boxes(frame).empty()) << "the message stays";
  // the report's name cells ask for their marks as they are drawn
  WaitUntil([&] { return e2e::DrawnPixels(m_display->Shot(m_pictures / "report.png"), 100, 140, 700, 400) > 2000; },
            60);
  const qtest::RgbaImage report = Shot("report");
  EXPECT_GT(e2e::DrawnPixels(report, 100, 140, 700, 400), 2000) << "the report shows no rows";
  EXPECT_FALSE(run.Exited()) << run.Output() << run.Trace();
  EXPECT_NE(run.ProgramPid(), 0);
  // the copy beside it holds the file as it was, and the user's marks start empty
  std::vector<fs::path> copies;
  for (const auto& e : fs::directory_iterator(folder))
    if (e.path().filename().string().rfind("marks.xml.", 0) == 0) copies.push_back(e.path());
  ASSERT_EQ(copies.size(), 1u) << Listing(home / "private");
  EXPECT_EQ(qtest::ReadFile(copies[0]), hostile);
  EXPECT_TRUE(!fs::exists(marks) || qtest::ReadFile(marks).find("<m><m>") == std::string::npos);
}

// Several of the user's files refused at once (the custom blocks cut, alarms
// and models with bytes that are not UTF-8, a hostile marks file): one box
// names them all, never a second one over it.
TEST_F(MiscDisplayTest, FilesRefusedAtTheLogInAreNamedInOneBox) {
  const fs::path home = m_dir / "home";
  const fs::path folder = UserConfigFolder(home);
  const fs::path tree = m_dir / "window-tree.txt";
  fs::create_directories(folder);
  std::string hostile;
  for (int i = 0; i < 100000; ++i) hostile += "<m>";
  const std::string notUtf8 = "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<XMLDATA app=\"qintor\" n=\"\xe7\xff\"/>";
  const std::pair<const char*, std::string> files[] = {
      {"custom_blocks.xml", "<?xml version=\"1.0\"?>\n<XMLDATA><Block name=\"cut"},
      {"alarms.xml", notUtf8},
      {"Arbitrage.xml", notUtf8},
      {"marks.xml", hostile},
  };
  for (const auto& [name, bytes] : files) ASSERT_TRUE(qtest::WriteFile(folder / name, bytes));
  TerminalRun run(*m_display, home, m_dir / "run.log",
                  {"QTERM_WINDOW_TREE=" + tree.string(), "QTERM_TEXT_RECORD=1"});
  ASSERT_TRUE(run.WaitForMainFrame()) << run.Output() << run.Trace();
  unsigned long frame = 0;
  ASSERT_TRUE(WaitUntil([&] { return (frame = m_display->MainWindow(kClass)) != 0; }, 60));
  ASSERT_TRUE(WaitUntil([&] { return !Boxes(frame).empty() || run.Exited(); }, 60)) << run.Trace();
  // what the box says, as drawn
  std::string said;
  ASSERT_TRUE(WaitUntil(
      [&] {
        WindowTree t;
        t.Read(tree);
        for (const WindowTree::T_Top* d : t.Dialogs()) {
          std::string text;
          for (const auto& [hwnd, drawn] : t.drawn)
            if (hwnd == d->hwnd) text += drawn.text + "\n";
          if (text.find("已损坏") != std::string::npos) said = text;
        }
        return !said.empty();
      },
      30))
      << qtest::ReadFile(tree);
  for (const auto& [name, bytes] : files) EXPECT_NE(said.find(name), std::string::npos) << name << "\n" << said;
  // one box: none over it while it stays up
  WaitUntil([&] { return Boxes(frame).size() > 1; }, 5);
  EXPECT_EQ(Boxes(frame).size(), 1u);
  Shot("one-box");
  const unsigned long box = Boxes(frame).front();
  for (int press = 0; press < 5 && !Boxes(frame).empty(); ++press) {
    m_display->Run("xdotool windowactivate --sync " + std::to_string(box) + " key Return");
    WaitUntil([&] { return Boxes(frame).empty(); }, 5);
  }
  EXPECT_TRUE(Boxes(frame).empty()) << "a second box came after the first";
  EXPECT_FALSE(run.Exited()) << run.Output() << run.Trace();
}

// The drawing bar on the K-line of the start page: the bar opened from the
// chart's own 画线 button, its first tool (a segment) picked, a drag across
// the candles leaves a line where it went.
TEST_F(MiscDisplayTest, ALinePickedOnTheDrawingBarIsDrawnOnTheKLine) {
  const fs::path tree = m_dir / "window-tree.txt";
  auto Tree = [&] {
    WindowTree t;
    t.Read(tree);
    return t;
  };
  TerminalRun run(*m_display, m_dir / "home", m_dir / "run.log", {"QTERM_WINDOW_TREE=" + tree.string()});
  ASSERT_TRUE(run.WaitForMainFrame()) << run.Output() << run.Trace();
  // the start page's K-line, with its candles drawn
  e2e::T_Box k;
  ASSERT_TRUE(WaitUntil(
      [&] {
        const WindowTree t = Tree();
        const auto views = t.FrontViews(33352);
        if (views.empty()) return false;
        k = views[0]->box;
        return true;
      },
      60))
      << qtest::ReadFile(tree);
  // the chart's area: below its button row and title, left of its axis, above its lower regions
  const e2e::T_Box chart{k.left + 10, k.top + 60, k.right - 80, k.top + (k.bottom - k.top) / 2};
  ASSERT_TRUE(WaitUntil([&] { return e2e::DrawnPixels(Shot("kline"), chart.left, chart.top, chart.right, chart.bottom) > 300; }, 60))
      << "no candles";
  // the chart active, then its 画线 button
  m_display->Click(chart.CentreX(), chart.bottom - 4);
  m_display->Click(k.left + kDrawButtonX, k.top + kDrawButtonY);
  const WindowTree::T_Top* bar = nullptr;
  WindowTree t;
  ASSERT_TRUE(WaitUntil(
      [&] {
        t = Tree();
        bar = nullptr;
        for (const auto& top : t.tops)
          if (top.text == "画线工具") bar = &top;
        return bar != nullptr;
      },
      20))
      << "no drawing bar\n" << qtest::ReadFile(tree);
  const e2e::T_Box b = bar->box;
  WaitUntil([&] { return e2e::DrawnPixels(Shot("bar"), b.left + 4, b.top + 24, b.right - 4, b.bottom - 4) > 200; }, 20);
  // the first tool, the segment
  m_display->Click(b.left + kFirstToolX, b.top + kFirstToolY);
  const qtest::RgbaImage before = Shot("picked");
  // a drag across the candles, well away from the bar
  const int x0 = chart.left + 60, y0 = chart.top + 30, x1 = chart.left + (chart.right - chart.left) / 2,
            y1 = chart.bottom - 30;
  m_display->Run("xdotool mousemove --sync " + std::to_string(x0) + " " + std::to_string(y0) +
                 " mousedown 1 sleep 0.2 mousemove --sync " + std::to_string((x0 + x1) / 2) + " " +
                 std::to_string((y0 + y1) / 2) + " sleep 0.2 mousemove --sync " + std::to_string(x1) + " " +
                 std::to_string(y1) + " sleep 0.2 mouseup 1");
  m_display->Run("xdotool mousemove --sync " + std::to_string(chart.right - 10) + " " + std::to_string(chart.top + 5));
  // the line's middle lies on the screen, where no candle was before
  const int mx = (x0 + x1) / 2, my = (y0 + y1) / 2;
  auto lineAt = [&](const qtest::RgbaImage& now) {
    return e2e::ChangedPixels(before, now, mx - 6, my - 6, mx + 6, my + 6) > 3;
  };
  EXPECT_TRUE(WaitUntil([&] { return lineAt(Shot("drawn")); }, 20)) << "nothing drawn where the drag went";
}


// Trading as a new user finds it: 特色功能 > 交易 > 模拟交易 opens the panel
// under the views, the signed-on user logs in to the installation's trade
// server by itself, and the account's cash and positions show.
TEST_F(MiscDisplayTest, SimulatedTradingLogsInAndShowsTheAccount) {
  const fs::path tree = m_dir / "window-tree.txt";
  TerminalRun run(*m_display, m_dir / "home", m_dir / "run.log", {"QTERM_WINDOW_TREE=" + tree.string()});
  ASSERT_TRUE(run.WaitForMainFrame()) << run.Output() << run.Trace();
  const qtest::RgbaImage before = Shot("before");
  ASSERT_TRUE(e2e::TakeCaptionMenu(*m_display, tree, 2002, {2326, 2343})) << qtest::ReadFile(tree);
  // the panel fills the lower part of the frame
  const int w = m_display->Width(), h = m_display->Height();
  EXPECT_TRUE(WaitUntil([&] { return e2e::ChangedPixels(before, Shot("panel"), 0, h / 2, w, h - 30) > 20000; }, 60))
      << run.Trace();
  // the account's figures over the grid, and the demo holdings' rows in it
  EXPECT_TRUE(WaitUntil([&] { return e2e::DrawnPixels(Shot("logged-in"), kCash.left, kCash.top, kCash.right, kCash.bottom) > 300; }, 60))
      << "no cash";
  EXPECT_TRUE(WaitUntil([&] { return e2e::DrawnPixels(Shot("logged-in"), kRows.left, kRows.top, kRows.right, kRows.bottom) > 400; }, 60))
      << "no positions";
}

// Ctrl+F12 as a user presses it on the views once the simulated panel has
// logged in: the quick order 闪电交易 comes up over the frame for the active
// view's merch (a share the trade server lists: its name in the window).
TEST_F(MiscDisplayTest, CtrlF12BringsUpTheQuickOrderOfTheLoggedInPanel) {
  const fs::path tree = m_dir / "window-tree.txt";
  TerminalRun run(*m_display, m_dir / "home", m_dir / "run.log", {"QTERM_WINDOW_TREE=" + tree.string()});
  ASSERT_TRUE(run.WaitForMainFrame()) << run.Output() << run.Trace();
  ASSERT_TRUE(e2e::TakeCaptionMenu(*m_display, tree, 2002, {2326, 2343})) << qtest::ReadFile(tree);
  ASSERT_TRUE(WaitUntil([&] { return e2e::DrawnPixels(Shot("logged-in"), kRows.left, kRows.top, kRows.right, kRows.bottom) > 400; }, 60))
      << "no positions";
  auto Quick = [&](WindowTree& t) -> const WindowTree::T_Top* {
    t.Read(tree);
    // the borderless pop-up of 219 x 237
    for (const WindowTree::T_Top* d : t.Dialogs())
      if (d->box.Width() == 219 && d->box.Height() == 237) return d;
    return nullptr;
  };
  WindowTree t;
  EXPECT_EQ(Quick(t), nullptr);
  const int w = m_display->Width(), h = m_display->Height();
  const WindowTree::T_Top* quick = nullptr;
  for (int press = 0; press < 3 && !quick; ++press) {
    m_display->Click(w / 2, h / 4);  // the views above the panel take the keys
    m_display->Key("ctrl+F12");
    WaitUntil([&] { return (quick = Quick(t)) != nullptr; }, 20);
  }
  ASSERT_NE(quick, nullptr) << qtest::ReadFile(tree);
  // the start page's merch is a 东湾A股 share, which the trade server lists under the market's name
  const std::string labels = t.Labels(quick->hwnd);
  EXPECT_EQ(labels.find("不可交易"), std::string::npos) << labels;
  const peers::QuoteMarket market(peers::QuoteMarket::kDefaultSeed, peers::QuoteMarket::Layout::Exchange);
  bool named = false;
  for (const peers::SimMerch* m : market.MerchsOf(peers::TradeServer::kShareMarket))
    named = named || (" / " + labels + " / ").find(" / " + m->shortName + " / ") != std::string::npos;
  EXPECT_TRUE(named) << labels;
  // over the frame, centred on it
  const int cx = quick->box.CentreX(), cy = quick->box.CentreY();
  EXPECT_LT(std::abs(cx - w / 2), 40) << cx;
  EXPECT_LT(std::abs(cy - h / 2), 40) << cy;
  const e2e::T_Box at = quick->box;
  EXPECT_TRUE(WaitUntil([&] { return e2e::DrawnPixels(Shot("quick-order"), at.left, at.top, at.right, at.bottom) > 400; }, 20));
}

// The trading chain as a user goes through it on the simulated panel: a
// market order and a limit order from the open page, both in the query
// pages, the limit order cancelled, the positions following; then the trade
// server goes off the line mid-session (a clear message, nothing lost or
// doubled) and the panel works again once it is back.
TEST_F(MiscDisplayTest, TheSimulatedPanelTradesAndOutlivesATradeServerOutage) {
  const fs::path tree = m_dir / "window-tree.txt";
  const fs::path home = m_dir / "home";
  TerminalRun run(*m_display, home, m_dir / "run.log", {"QTERM_WINDOW_TREE=" + tree.string()});
  ASSERT_TRUE(run.WaitForMainFrame()) << run.Output() << run.Trace();
  // the dialogs shown, with their texts
  auto Shown = [&] { return ShownDialogs(tree); };
  // answers each question and notice as a user does: the button under its text
  auto Answer = [&](const std::string& shot) {
    std::vector<std::string> seen;
    for (int n = 0; n < 4; ++n) {
      std::vector<T_Shown> d;
      if (!WaitUntil([&] { return !(d = Shown()).empty(); }, n == 0 ? 60 : 5)) break;
      seen.push_back(d[0].text);
      Shot(shot + "-" + std::to_string(n));
      m_display->Click(d[0].box.CentreX(), d[0].box.bottom - 25);
      const int left = d[0].box.left, top = d[0].box.top;
      WaitUntil([&] {
        const std::vector<T_Shown> now = Shown();
        return now.empty() || now[0].box.left != left || now[0].box.top != top;
      }, 10);
    }
    return seen;
  };
  auto Said = [](const std::vector<std::string>& seen, const std::string& what) {
    return std::any_of(seen.begin(), seen.end(), [&](const std::string& s) { return s.find(what) != std::string::npos; });
  };
  // rows of a grid with ink, from the first row's middle line down by the row pitch
  auto Rows = [&](const qtest::RgbaImage& image, int left, int right, int firstY) {
    int n = 0;
    while (n < 12 && e2e::DrawnPixels(image, left, firstY + n * kRowPitch - 8, right, firstY + n * kRowPitch + 8) > 60) ++n;
    return n;
  };
  auto Page = [&](int treeY, const std::string& shot) {
    m_display->Click(kTreeX, treeY);
    WaitUntil([&] { return false; }, 3);  // its list asked of the server and drawn
    return Shot(shot);
  };
  // pending limit orders (the 撤单 page) and positions (the 建仓 page's grid)
  auto LimitRows = [&](const std::string& shot) { return Rows(Page(kTreeCancelY, shot), kCancelLeft, kCancelRight, kCancelFirstY); };
  auto PositionRows = [&](const std::string& shot) { return Rows(Page(kTreeOpenY, shot), kPositionLeft, kPositionRight, kPositionFirstY); };

  ASSERT_TRUE(e2e::TakeCaptionMenu(*m_display, tree, 2002, {2326, 2343})) << qtest::ReadFile(tree);
  ASSERT_TRUE(WaitUntil([&] { return e2e::DrawnPixels(Shot("logged-in"), kRows.left, kRows.top, kRows.right, kRows.bottom) > 400; }, 60))
      << "no positions";
  // the demo account: two positions, one pending limit order
  int positions = 0, limits = 0;
  ASSERT_TRUE(WaitUntil([&] { return (positions = PositionRows("positions-0")) == 2; }, 30)) << positions;
  ASSERT_TRUE(WaitUntil([&] { return (limits = LimitRows("limits-0")) == 1; }, 30)) << limits;

  // 建仓, 买入 at the market, the question answered: a third position
  Page(kTreeOpenY, "open-page");
  m_display->Click(kBuyX, kBuyY);
  const std::vector<std::string> market = Answer("market");
  EXPECT_TRUE(Said(market, "确定下单吗")) << ::testing::PrintToString(market);
  EXPECT_TRUE(WaitUntil([&] { return (positions = PositionRows("positions-1")) == 3; }, 30)) << positions;

  // 指价建仓 at the page's own price (below the market for a buy), 下单: a second pending order
  m_display->Click(kLimitTabX, kTabY);
  WaitUntil([&] { return false; }, 2);
  Shot("limit-page");
  m_display->Click(kPlaceX, kPlaceY);
  const std::vector<std::string> limit = Answer("limit");
  EXPECT_TRUE(Said(limit, "确定下单吗")) << ::testing::PrintToString(limit);
  EXPECT_TRUE(WaitUntil([&] { return (limits = LimitRows("limits-1")) == 2; }, 30)) << limits;
  Page(kTreeLimitsY, "limit-query");

  // 撤单: a double click on the first row, answered: one pending order again, the positions as they were
  Page(kTreeCancelY, "cancel-page");
  // (its rows drawn first: a loaded terminal may still ask the server for them)
  WaitUntil([&] { return Rows(Shot("cancel-rows"), kCancelLeft, kCancelRight, kCancelFirstY) >= 2; }, 30);
  m_display->DoubleClick(kCancelCellX, kCancelFirstY);
  const std::vector<std::string> cancel = Answer("cancel");
  EXPECT_FALSE(cancel.empty());
  EXPECT_TRUE(WaitUntil([&] { return (limits = LimitRows("limits-2")) == 1; }, 30)) << limits;
  // (their grid drawn again after the answer: a loaded terminal draws it late)
  EXPECT_TRUE(WaitUntil([&] { return (positions = PositionRows("positions-2")) == 3; }, 30)) << positions;

  // the trade server off the line: the panel says so
  const int servers = ServersPid(home);
  ASSERT_GT(servers, 0);
  ASSERT_EQ(::kill(servers, SIGUSR1), 0);
  std::vector<T_Shown> told;
  EXPECT_TRUE(WaitUntil([&] { return !(told = Shown()).empty(); }, 60)) << "no word of the lost server";
  Shot("outage");
  if (!told.empty()) {
    EXPECT_NE(told[0].text.find("断开"), std::string::npos) << told[0].text;
  }
  // back again: 重新登录 takes the panel down to log in anew, which the menu's 模拟交易
  // does; the account as it was, nothing lost or doubled
  ASSERT_EQ(::kill(servers, SIGUSR2), 0);
  WaitUntil([&] { return false; }, 2);  // the servers take the signal within a tenth of that
  if (!told.empty()) m_display->Click(told[0].box.left + kReloginX, told[0].box.top + kReloginY);
  const std::vector<std::string> after = Answer("relogin");  // none when the log-in went through
  Shot("relogin");
  if (!WaitUntil([&] { return e2e::DrawnPixels(Shot("relogged"), kRows.left, kRows.top, kRows.right, kRows.bottom) > 400; }, 30)) {
    ASSERT_TRUE(e2e::TakeCaptionMenu(*m_display, tree, 2002, {2326, 2343})) << ::testing::PrintToString(after) << qtest::ReadFile(tree);
  }
  EXPECT_TRUE(WaitUntil([&] { return (positions = PositionRows("positions-3")) == 3; }, 60)) << positions;
  EXPECT_TRUE(WaitUntil([&] { return (limits = LimitRows("limits-3")) == 1; }, 30)) << limits;
  Shot("after-outage");
}

// The limit price retyped as a user does: on the simulated panel's 指价建仓
// page, a triple click on the price field selects it whole and 5.00 typed
// over it is the price the order's question names (and so after Ctrl+A).
TEST_F(MiscDisplayTest, ALimitPriceRetypedOverTheWholeFieldIsThePriceOrdered) {
  const fs::path tree = m_dir / "window-tree.txt";
  TerminalRun run(*m_display, m_dir / "home", m_dir / "run.log", {"QTERM_WINDOW_TREE=" + tree.string()});
  ASSERT_TRUE(run.WaitForMainFrame()) << run.Output() << run.Trace();
  auto Dialog = [&] { return ShownDialogs(tree); };
  ASSERT_TRUE(e2e::TakeCaptionMenu(*m_display, tree, 2002, {2326, 2343})) << qtest::ReadFile(tree);
  ASSERT_TRUE(WaitUntil(
      [&] { return e2e::DrawnPixels(Shot("logged-in"), kRows.left, kRows.top, kRows.right, kRows.bottom) > 400; }, 60))
      << "no positions";
  m_display->Click(kTreeX, kTreeOpenY);
  WaitUntil([&] { return false; }, 3);
  m_display->Click(kLimitTabX, kTabY);
  WaitUntil([&] { return false; }, 2);
  Shot("limit-page");
  struct {
    bool tripleClick;
    const char* typed;
    const char* asked;
  } const cases[] = {{true, "5 period 0 0", "商品价格: 5.00"}, {false, "4 period 9 8", "商品价格: 4.98"}};
  int n = 0;
  for (const auto& k : cases) {
    const std::string name = k.tripleClick ? "triple-click" : "ctrl-a";
    m_display->Run("xdotool mousemove --sync " + std::to_string(kPriceX) + " " + std::to_string(kPriceY) +
                   (k.tripleClick ? " click --repeat 3 --delay 80 1" : " click 1 key ctrl+a"));
    m_display->Key(k.typed);
    WaitUntil([&] { return false; }, 1);
    Shot(name + "-typed");
    m_display->Click(kPlaceX, kPlaceY);
    std::vector<T_Shown> d;
    ASSERT_TRUE(WaitUntil([&] { return !(d = Dialog()).empty(); }, 60)) << name << ": no question";
    Shot(name + "-question");
    EXPECT_NE(d[0].text.find(k.asked), std::string::npos) << name << ": " << d[0].text;
    // declined: nothing ordered
    m_display->Click(d[0].box.right - 20, d[0].box.top + 17);
    ASSERT_TRUE(WaitUntil([&] { return Dialog().empty(); }, 20)) << name;
    ++n;
  }
  EXPECT_EQ(n, 2);
}

// The profit/loss book as a user keeps it beside the trading (the book is the
// user's own list: the panel's orders do not go into it): 特色功能 > 盈亏试算,
// 插入 on its tool bar, a buy of 500 shares of 600000 at the price the entry
// dialog takes from the market, confirmed; the book's total market value is of
// that holding at the market's price, and so it is after the terminal is
// closed and started again.
TEST_F(MiscDisplayTest, TheProfitLossBookTakesATradeAndKeepsItsFiguresAcrossARestart) {
  const fs::path tree = m_dir / "window-tree.txt";
  const fs::path home = m_dir / "home";
  auto Shown = [&] { return ShownDialogs(tree); };
  auto Find = [&](const std::string& what, T_Shown* out) {
    for (const T_Shown& d : Shown())
      if (d.text.find(what) != std::string::npos) return *out = d, true;
    return false;
  };
  // the number after a label in a dialog's texts ("" none)
  auto After = [](const std::string& text, const std::string& label) {
    const size_t at = text.find(label);
    if (at == std::string::npos) return std::string();
    size_t b = at + label.size(), e = b;
    while (e < text.size() && (std::isdigit(static_cast<unsigned char>(text[e])) || text[e] == '.' || text[e] == ',' || text[e] == '-')) ++e;
    std::string n = text.substr(b, e - b);
    n.erase(std::remove(n.begin(), n.end(), ','), n.end());
    return n;
  };
  const std::string kBook = "盈亏试算", kEntry = "新增交易记录", kTotal = "未平仓总市值：";
  double kept = 0, bought = 0;
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass == 0 ? "first run" : "second run");
    const std::string p = std::to_string(pass);
    TerminalRun run(*m_display, home, m_dir / ("run" + p + ".log"), {"QTERM_WINDOW_TREE=" + tree.string()});
    ASSERT_TRUE(run.WaitForMainFrame()) << run.Output() << run.Trace();
    ASSERT_TRUE(e2e::TakeCaptionMenu(*m_display, tree, 2002, {2319})) << qtest::ReadFile(tree);
    T_Shown book;
    ASSERT_TRUE(WaitUntil([&] { return Find(kBook, &book); }, 30)) << qtest::ReadFile(tree);
    WaitUntil([&] { return false; }, 2);
    Shot("book-" + p);
    if (pass == 0) {
      // 插入, the tool bar's second button (after 退出 and a separator)
      m_display->Click(book.box.left + kBookInsertX, book.box.top + kBookInsertY);
      T_Shown entry;
      ASSERT_TRUE(WaitUntil([&] { return Find(kEntry, &entry); }, 20)) << qtest::ReadFile(tree);
      Shot("entry-empty");
      m_display->Key("alt+s");
      m_display->Key("6 0 0 0 0 0");
      WaitUntil([&] { return false; }, 2);  // the list spirit under the field
      Shot("entry-spirit");
      m_display->Key("Return");
      // the price of the market in its field
      std::string price;
      EXPECT_TRUE(WaitUntil([&] { return Find(kEntry, &entry) && !(price = After(entry.text, "价位(&P) / ")).empty() && std::atof(price.c_str()) > 0; }, 20))
          << entry.text;
      m_display->Key("alt+o");
      m_display->Key("5 0 0");
      WaitUntil([&] { return false; }, 1);
      Shot("entry-filled");
      bought = 500 * std::atof(price.c_str());
      m_display->Key("Return");
      EXPECT_TRUE(WaitUntil([&] { return !Find(kEntry, &entry); }, 20)) << entry.text;
    }
    // the total market value: 500 shares at about the market's price
    std::string total;
    EXPECT_TRUE(WaitUntil([&] { return Find(kBook, &book) && std::atof((total = After(book.text, kTotal)).c_str()) > 0; }, 30))
        << book.text;
    Shot("book-total-" + p);
    const double value = std::atof(total.c_str());
    // 500 shares at the market's price, which moves little in a minute
    EXPECT_NEAR(value, bought, bought * 0.01) << book.text;
    if (pass == 0) kept = value;
    else EXPECT_NEAR(value, kept, kept * 0.01) << "the holding kept across the restart";
    // 退出, the tool bar's first button: the book written back
    m_display->Click(book.box.left + kBookExitX, book.box.top + kBookInsertY);
    EXPECT_TRUE(WaitUntil([&] { return !Find(kBook, &book); }, 20));
    run.Terminate();
  }
}

// A new arbitrage model and its views as a user makes and leaves them: 特色功能 >
// 套利 (the models' report), 增加套利 on a row, each leg chosen in the merch
// chooser (its code typed, the spirit's choice), 确定; F5 into the K-line, then
// the terminal closed by Alt+F4 with its questions answered (退出; no offline
// download): the program ends cleanly (the chooser, gone, was still the
// keyboard spirit's target, which a view going at the exit asked for).
TEST_F(MiscDisplayTest, ANewArbitrageModelItsViewsAndTheExitEndCleanly) {
  const fs::path tree = m_dir / "window-tree.txt";
  TerminalRun run(*m_display, m_dir / "home", m_dir / "run.log", {"QTERM_WINDOW_TREE=" + tree.string()});
  ASSERT_TRUE(run.WaitForMainFrame()) << run.Output() << run.Trace();
  auto Shown = [&](int type) {
    WindowTree t;
    t.Read(tree);
    return !t.FrontViews(type).empty();
  };
  ASSERT_TRUE(e2e::TakeCaptionMenu(*m_display, tree, 2002, {2302})) << qtest::ReadFile(tree);
  ASSERT_TRUE(WaitUntil([&] { return Shown(33399); }, 30)) << qtest::ReadFile(tree);
  WaitUntil([&] { return false; }, 2);
  Shot("report");
  // a new model: the report's 增加套利 opens the model dialog
  m_display->Click(kArbRowX, kArbRowY, 3);
  const WindowTree::T_Popup* add = nullptr;
  WindowTree menu;
  ASSERT_TRUE(WaitUntil([&] { return (menu.Read(tree), add = menu.Popup(46796)) != nullptr; }, 30)) << qtest::ReadFile(tree);
  m_display->Click(add->box.CentreX(), add->box.CentreY());
  WaitUntil([&] { return false; }, 2);
  Shot("model-dialog");
  e2e::T_Box model;
  auto Dialog = [&](const std::string& what, e2e::T_Box* out) {
    WindowTree t;
    t.Read(tree);
    for (const WindowTree::T_Top* d : t.Dialogs())
      if ((d->text + t.Labels(d->hwnd)).find(what) != std::string::npos) return *out = d->box, true;
    return false;
  };
  ASSERT_TRUE(WaitUntil([&] { return Dialog("期望精度", &model); }, 30)) << qtest::ReadFile(tree);
  // each leg: 选择商品, the code typed into the chooser's field, the spirit's choice, 确定
  const std::pair<int, const char*> legs[] = {{kChooseAY, "6 0 0 0 2 0"}, {kChooseBY, "6 0 0 0 2 1"}};
  for (const auto& [y, code] : legs) {
    m_display->Click(model.left + kChooseX, model.top + y);
    e2e::T_Box chooser;
    ASSERT_TRUE(WaitUntil([&] { return Dialog("请输入代码", &chooser); }, 30)) << qtest::ReadFile(tree);
    m_display->Click(chooser.left + kCodeX, chooser.top + kCodeY);
    m_display->Key(code);
    WaitUntil([&] { return false; }, 2);
    Shot(std::string("chooser-") + code[10]);
    m_display->Key("Return");
    WaitUntil([&] { return false; }, 1);
    if (Dialog("请输入代码", &chooser)) m_display->Click(chooser.left + kChooserOkX, chooser.top + kCodeY);
    EXPECT_TRUE(WaitUntil([&] { return !Dialog("请输入代码", &chooser); }, 30)) << qtest::ReadFile(tree);
  }
  WaitUntil([&] { return false; }, 1);
  Shot("model-legs");
  m_display->Click(model.left + kModelOkX, model.top + kModelOkY);
  EXPECT_TRUE(WaitUntil([&] { return !Dialog("期望精度", &model); }, 30)) << qtest::ReadFile(tree);
  WaitUntil([&] { return false; }, 2);
  Shot("model-made");
  m_display->Click(kArbRowX, kArbRowY);
  m_display->Key("F5");
  ASSERT_TRUE(WaitUntil([&] { return Shown(33377); }, 30)) << qtest::ReadFile(tree);
  WaitUntil([&] { return false; }, 3);  // the legs' bars asked for and drawn
  Shot("kline");
  const size_t mark = run.Trace().size();
  m_display->Key("alt+F4");
  for (int round = 0; round < 6 && !run.Exited(); ++round) {
    const WindowTree::T_Top* box = nullptr;
    WindowTree t;
    if (!WaitUntil([&] { return run.Exited() || (t.Read(tree), !t.Dialogs().empty() && (box = t.Dialogs()[0])); }, 30) ||
        run.Exited() || !box)
      break;
    const e2e::T_Box b = box->box;
    WaitUntil([&] { return false; }, 1);
    Shot("exit-" + std::to_string(round));
    // 退出 is the middle of three buttons; the offline download's 否 the right of two
    const bool offline = run.Trace().substr(mark).find("是否补全本地脱机数据") != std::string::npos;
    m_display->Click(offline ? b.left + b.Width() * 62 / 100 : b.CentreX(), b.top + b.Height() * 82 / 100);
    WaitUntil([&] {
      WindowTree n;
      n.Read(tree);
      return run.Exited() || n.Dialogs().empty() || n.Dialogs()[0]->box.left != b.left || n.Dialogs()[0]->box.top != b.top;
    }, 20);
  }
  ASSERT_TRUE(WaitUntil([&] { return run.Exited(); }, 90)) << "the terminal did not exit\n" << run.Trace();
  std::string dumps;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(m_dir / "home" / "dump", ec)) {
    dumps += qtest::ReadFile(e.path()).substr(0, 3000);
    fs::copy_file(e.path(), m_pictures / e.path().filename(), fs::copy_options::overwrite_existing, ec);
  }
  EXPECT_EQ(run.Wait(), 0) << run.Output().substr(run.Output().size() > 4000 ? run.Output().size() - 4000 : 0) << dumps;
}

// A note written in the investment diary (资讯 > 投资日记, which opens the
// note pad under the views; 撰写, a title, OK) is there when the terminal is
// closed and started again in the same home.
TEST_F(MiscDisplayTest, ADiaryNoteIsThereAfterARestart) {
  const fs::path tree = m_dir / "window-tree.txt";
  const fs::path home = m_dir / "home";
  auto Dialogs = [&] {
    std::vector<e2e::T_Box> out;
    WindowTree t;
    t.Read(tree);
    for (const WindowTree::T_Top* d : t.Dialogs()) out.push_back(d->box);
    return out;
  };
  const e2e::T_Box& line = kPadFirstLine;
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass == 0 ? "first run" : "second run");
    const std::string n = std::to_string(pass);
    fs::remove(tree);
    TerminalRun run(*m_display, home, m_dir / ("run" + n + ".log"), {"QTERM_WINDOW_TREE=" + tree.string()});
    ASSERT_TRUE(run.WaitForMainFrame()) << run.Output() << run.Trace();
    // one merch in both runs, chosen as a user does: its code typed in the keyboard spirit over the
    // start page's report (a click on a view picks whatever merch lies under it in that run)
    ASSERT_TRUE(WaitUntil([&] { WindowTree t; t.Read(tree); return !t.FrontViews(33352).empty(); }, 60)) << qtest::ReadFile(tree);
    const unsigned long frame = m_display->MainWindow(kClass);
    m_display->Click(kReportX, kReportY);
    m_display->Key("6 0 0 0 0 3");
    ASSERT_TRUE(WaitUntil([&] { return !Boxes(frame).empty(); }, 20)) << "the digits opened no spirit";
    Shot("spirit-" + n);
    m_display->Key("Return");
    ASSERT_TRUE(WaitUntil([&] { return Boxes(frame).empty(); }, 20)) << "the spirit stays";
    // the merch's K-line (the chart page the spirit opened) made the active view by a click on its candles
    e2e::T_Box k;
    ASSERT_TRUE(WaitUntil([&] {
      WindowTree t;
      t.Read(tree);
      const auto views = t.FrontViews(33352);
      if (views.empty()) return false;
      k = views[0]->box;
      return true;
    }, 30)) << qtest::ReadFile(tree);
    const int cx = (k.left + k.right) / 2, cy = k.top + (k.bottom - k.top) / 3;
    ASSERT_TRUE(WaitUntil([&] { return e2e::DrawnPixels(Shot("start-" + n), cx - 300, cy - 60, cx + 300, cy + 60) > 300; }, 60))
        << "no candles";
    m_display->Click(cx, cy);
    const qtest::RgbaImage before = Shot("before-" + n);
    ASSERT_TRUE(e2e::TakeCaptionMenu(*m_display, tree, 2004, {2409})) << qtest::ReadFile(tree);
    ASSERT_TRUE(WaitUntil([&] { return e2e::ChangedPixels(before, Shot("pad-" + n), 40, 660, 1560, 960) > 20000; }, 30))
        << "no note pad";
    if (pass == 0) {
      EXPECT_LT(e2e::DrawnPixels(Shot("empty"), line.left, line.top, line.right, line.bottom), 50);
      // 撰写, the editor, a title, OK; then the message that says it was added
      std::vector<e2e::T_Box> editor;
      for (int click = 0; click < 3 && editor.empty(); ++click) {
        m_display->Click(kPadWriteX, kPadWriteY);
        WaitUntil([&] { return !(editor = Dialogs()).empty(); }, 10);
      }
      ASSERT_FALSE(editor.empty()) << qtest::ReadFile(tree);
      const e2e::T_Box e = editor[0];
      WaitUntil([&] { return e2e::DrawnPixels(Shot("editor"), e.left + 4, e.top + 30, e.right - 4, e.bottom - 4) > 500; }, 20);
      m_display->Run("xdotool type --delay 50 'Breakout 18'");
      Shot("typed");
      m_display->Key("Return");
      std::vector<e2e::T_Box> told;
      ASSERT_TRUE(WaitUntil([&] { return (told = Dialogs()).size() == 1 && told[0].left != e.left; }, 20))
          << qtest::ReadFile(tree);
      Shot("added");
      for (int press = 0; press < 5 && !Dialogs().empty(); ++press) {
        m_display->Key("Return");
        WaitUntil([&] { return Dialogs().empty(); }, 5);
      }
      ASSERT_TRUE(Dialogs().empty()) << "the message stays";
    }
    // the note's line at the top of the list
    EXPECT_TRUE(WaitUntil([&] { return e2e::DrawnPixels(Shot("listed-" + n), line.left, line.top, line.right, line.bottom) > 200; }, 20))
        << "no note in the diary";
    run.Terminate();  // the close request scripts/run gives on its way out
  }
}

// The keyboard spirit on typed digits with its rows, the starry view
// inserted from the report's menu (插入内容 > 星空图) with its axes and
// panel, and the multi-period view (特色功能 > 多周期同列) in the front page,
// with pictures for a person to look at.
TEST_F(MiscDisplayTest, TheSpiritTheStarryAndTheMultiPeriodViewsOpen) {
  const fs::path tree = m_dir / "window-tree.txt";
  auto Tree = [&] {
    WindowTree t;
    t.Read(tree);
    return t;
  };
  TerminalRun run(*m_display, m_dir / "home", m_dir / "run.log", {"QTERM_WINDOW_TREE=" + tree.string()});
  ASSERT_TRUE(run.WaitForMainFrame()) << run.Output() << run.Trace();
  ASSERT_TRUE(WaitUntil([&] {
    const WindowTree shown = Tree();
    return !shown.FrontViews(33352).empty();
  }, 60)) << qtest::ReadFile(tree);
  const unsigned long frame = m_display->MainWindow(kClass);
  // digits on the report: the spirit with its rows
  m_display->Click(kReportX, kReportY);
  m_display->Key("6 0 0 0 1");
  std::vector<unsigned long> spirit;
  ASSERT_TRUE(WaitUntil([&] { return !(spirit = Boxes(frame)).empty(); }, 20)) << "the digits opened nothing";
  T_Geometry g;
  ASSERT_TRUE(m_display->Geometry(spirit[0], &g));
  // its list's scroll bar (more rows than it shows) at the window's right edge
  EXPECT_TRUE(WaitUntil([&] { return e2e::DrawnPixels(Shot("spirit"), g.x + g.width - 22, g.y + 70, g.x + g.width - 4, g.y + g.height - 8) > 40; }, 30))
      << "no scroll bar beside the rows";
  // wholly on the screen
  EXPECT_GE(g.x, 0);
  EXPECT_GE(g.y, 0);
  EXPECT_LE(g.x + g.width, m_display->Width());
  EXPECT_LE(g.y + g.height, m_display->Height());
  EXPECT_TRUE(WaitUntil([&] { return e2e::DrawnPixels(Shot("spirit"), g.x + 4, g.y + 30, g.x + g.width - 4, g.y + g.height - 4) > 300; }, 20))
      << "an empty spirit";
  for (int press = 0; press < 3 && !Boxes(frame).empty(); ++press) {
    m_display->Key("Escape");
    WaitUntil([&] { return Boxes(frame).empty(); }, 5);
  }
  // the report's context menu, 插入内容, 星空图
  m_display->Click(kReportX, kReportY, 3);
  const WindowTree::T_Popup* item = nullptr;
  WindowTree t;
  ASSERT_TRUE(WaitUntil([&] { return (t = Tree(), item = t.Popup(0, "插入内容")) != nullptr; }, 20)) << qtest::ReadFile(tree);
  // (its box kept: the next looks read the tree anew, and the sub-menu may not be there yet)
  const e2e::T_Box insert = item->box;
  m_display->Run("xdotool mousemove --sync " + std::to_string(insert.CentreX()) + " " + std::to_string(insert.CentreY()));
  if (!WaitUntil([&] { return (t = Tree(), item = t.Popup(33368)) != nullptr; }, 5)) {
    m_display->Click(insert.CentreX(), insert.CentreY());
    ASSERT_TRUE(WaitUntil([&] { return (t = Tree(), item = t.Popup(33368)) != nullptr; }, 30)) << qtest::ReadFile(tree);
  }
  m_display->Click(item->box.CentreX(), item->box.CentreY());
  std::vector<const WindowTree::T_View*> starry;
  ASSERT_TRUE(WaitUntil([&] { return (t = Tree(), starry = t.FrontViews(33368)).size() == 1; }, 30)) << qtest::ReadFile(tree);
  const e2e::T_Box sb = starry[0]->box;
  EXPECT_TRUE(WaitUntil([&] { return e2e::DrawnPixels(Shot("starry"), sb.left + 20, sb.top + 40, sb.right - 20, sb.bottom - 20) > 500; }, 30))
      << "an empty starry view";
  // its stars: the block's merchs in their rise and fall colours over the plot
  EXPECT_TRUE(WaitUntil([&] { return ColouredPixels(Shot("stars"), sb.left + 100, sb.top + 30, sb.right - 300, sb.bottom - 60) > 300; }, 60))
      << "no stars";
  // 特色功能 > 多周期同列
  ASSERT_TRUE(e2e::TakeCaptionMenu(*m_display, tree, 2002, {2309})) << qtest::ReadFile(tree);
  std::vector<const WindowTree::T_View*> cycles;
  ASSERT_TRUE(WaitUntil([&] { return (t = Tree(), cycles = t.FrontViews(33402)).size() >= 1; }, 30)) << qtest::ReadFile(tree);
  // its four periods of the link group's merch, candles in each quarter
  const e2e::T_Box cb = cycles[0]->box;
  const int midX = (cb.left + cb.right) / 2, midY = (cb.top + cb.bottom) / 2;
  const e2e::T_Box quarters[] = {{cb.left + 10, cb.top + 50, midX - 80, midY - 30},
                                 {midX + 10, cb.top + 50, cb.right - 80, midY - 30},
                                 {cb.left + 10, midY + 50, midX - 80, cb.bottom - 30},
                                 {midX + 10, midY + 50, cb.right - 80, cb.bottom - 30}};
  for (const e2e::T_Box& q : quarters)
    EXPECT_TRUE(WaitUntil([&] { return ColouredPixels(Shot("multi-period"), q.left, q.top, q.right, q.bottom) > 200; }, 60))
        << "a period without candles at " << q.left << "," << q.top;
}

}  // namespace
}  // namespace misc_display
